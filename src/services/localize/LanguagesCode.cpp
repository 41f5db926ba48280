// The two-letter ISO 639-1 codes with their English language names, in the order they are searched.
#include "services/localize/LanguagesCode.h"

#include <map>

#include "platform/core/Log.h"

namespace Packs::TextLocalize {

// Translates between languages and two-letter codes through one ordered table. FindCode scans the
// table for the first row whose names contain the language's name; GetCode adds a fallback to
// English, and FindLanguage answers the opposite question from a map filled by running FindCode
// over the system languages. The two directions therefore agree: a code that FindLanguage knows is
// the one FindCode gives for that language. The table and the map are built on first use and not
// changed afterwards.
const std::vector<std::pair<std::string, std::string>>& LanguagesCode::Store() {
    // Row order is part of the result, since the search stops at the first match. The name
    // "Norwegian" is found in the "nb" row, which stands before "no", so moving rows can change
    // the code of a language and with it the code the texts files must use.
    static const std::vector<std::pair<std::string, std::string>> store = {
        {"ab", "Abkhaz"},
        {"aa", "Afar"},
        {"af", "Afrikaans"},
        {"ak", "Akan"},
        {"sq", "Albanian"},
        {"am", "Amharic"},
        {"ar", "Arabic"},
        {"an", "Aragonese"},
        {"hy", "Armenian"},
        {"as", "Assamese"},
        {"av", "Avaric"},
        {"ae", "Avestan"},
        {"ay", "Aymara"},
        {"az", "Azerbaijani"},
        {"bm", "Bambara"},
        {"ba", "Bashkir"},
        {"eu", "Basque"},
        {"be", "Belarusian"},
        {"bn", "Bengali; Bangla"},
        {"bh", "Bihari"},
        {"bi", "Bislama"},
        {"bs", "Bosnian"},
        {"br", "Breton"},
        {"bg", "Bulgarian"},
        {"my", "Burmese"},
        {"ca", "Catalan; Valencian"},
        {"ch", "Chamorro"},
        {"ce", "Chechen"},
        {"ny", "Chichewa; Chewa; Nyanja"},
        {"zh", "Chinese"},
        {"cv", "Chuvash"},
        {"kw", "Cornish"},
        {"co", "Corsican"},
        {"cr", "Cree"},
        {"hr", "Croatian"},
        {"cs", "Czech"},
        {"da", "Danish"},
        {"dv", "Divehi; Dhivehi; Maldivian"},
        {"nl", "Dutch"},
        {"en", "English"},
        {"eo", "Esperanto"},
        {"et", "Estonian"},
        {"ee", "Ewe"},
        {"fo", "Faroese"},
        {"fj", "Fijian"},
        {"fi", "Finnish"},
        {"fr", "French"},
        {"ff", "Fula; Fulah; Pulaar; Pular"},
        {"gl", "Galician"},
        {"ka", "Georgian"},
        {"de", "German"},
        {"el", "Greek, Modern"},
        {"gn", "Guaraní"},
        {"gu", "Gujarati"},
        {"ht", "Haitian; Haitian Creole"},
        {"ha", "Hausa"},
        {"he", "Hebrew (modern)"},
        {"hz", "Herero"},
        {"hi", "Hindi"},
        {"ho", "Hiri Motu"},
        {"hu", "Hungarian"},
        {"ia", "Interlingua"},
        {"id", "Indonesian"},
        {"ie", "Interlingue"},
        {"ga", "Irish"},
        {"ig", "Igbo"},
        {"ik", "Inupiaq"},
        {"io", "Ido"},
        {"is", "Icelandic"},
        {"it", "Italian"},
        {"iu", "Inuktitut"},
        {"ja", "Japanese"},
        {"jv", "Javanese"},
        {"kl", "Kalaallisut, Greenlandic"},
        {"kn", "Kannada"},
        {"kr", "Kanuri"},
        {"ks", "Kashmiri"},
        {"kk", "Kazakh"},
        {"km", "Khmer"},
        {"ki", "Kikuyu, Gikuyu"},
        {"rw", "Kinyarwanda"},
        {"ky", "Kyrgyz"},
        {"kv", "Komi"},
        {"kg", "Kongo"},
        {"ko", "Korean"},
        {"ku", "Kurdish"},
        {"kj", "Kwanyama, Kuanyama"},
        {"la", "Latin"},
        {"lb", "Luxembourgish, Letzeburgesch"},
        {"lg", "Ganda"},
        {"li", "Limburgish, Limburgan, Limburger"},
        {"ln", "Lingala"},
        {"lo", "Lao"},
        {"lt", "Lithuanian"},
        {"lu", "Luba-Katanga"},
        {"lv", "Latvian"},
        {"gv", "Manx"},
        {"mk", "Macedonian"},
        {"mg", "Malagasy"},
        {"ms", "Malay"},
        {"ml", "Malayalam"},
        {"mt", "Maltese"},
        {"mi", "Māori"},
        {"mr", "Marathi (Marāṭhī)"},
        {"mh", "Marshallese"},
        {"mn", "Mongolian"},
        {"na", "Nauru"},
        {"nv", "Navajo, Navaho"},
        {"nb", "Norwegian Bokmål"},
        {"nd", "North Ndebele"},
        {"ne", "Nepali"},
        {"ng", "Ndonga"},
        {"nn", "Norwegian Nynorsk"},
        {"no", "Norwegian"},
        {"ii", "Nuosu"},
        {"nr", "South Ndebele"},
        {"oc", "Occitan"},
        {"oj", "Ojibwe, Ojibwa"},
        {"cu", "Old Church Slavonic, Church Slavic, Church Slavonic, Old Bulgarian, Old Slavonic"},
        {"om", "Oromo"},
        {"or", "Oriya"},
        {"os", "Ossetian, Ossetic"},
        {"pa", "Panjabi, Punjabi"},
        {"pi", "Pāli"},
        {"fa", "Persian (Farsi)"},
        {"pl", "Polish"},
        {"ps", "Pashto, Pushto"},
        {"pt", "Portuguese"},
        {"qu", "Quechua"},
        {"rm", "Romansh"},
        {"rn", "Kirundi"},
        {"ro", "Romanian, Moldavian, Moldovan"},
        {"ru", "Russian"},
        {"sa", "Sanskrit (Saṁskṛta)"},
        {"sc", "Sardinian"},
        {"sd", "Sindhi"},
        {"se", "Northern Sami"},
        {"sm", "Samoan"},
        {"sg", "Sango"},
        {"sr", "Serbian"},
        {"gd", "Scottish Gaelic; Gaelic"},
        {"sn", "Shona"},
        {"si", "Sinhala, Sinhalese"},
        {"sk", "Slovak"},
        {"sl", "Slovene"},
        {"so", "Somali"},
        {"st", "Southern Sotho"},
        {"es", "Spanish; Castilian"},
        {"su", "Sundanese"},
        {"sw", "Swahili"},
        {"ss", "Swati"},
        {"sv", "Swedish"},
        {"ta", "Tamil"},
        {"te", "Telugu"},
        {"tg", "Tajik"},
        {"th", "Thai"},
        {"ti", "Tigrinya"},
        {"bo", "Tibetan Standard, Tibetan, Central"},
        {"tk", "Turkmen"},
        {"tl", "Tagalog"},
        {"tn", "Tswana"},
        {"to", "Tonga (Tonga Islands)"},
        {"tr", "Turkish"},
        {"ts", "Tsonga"},
        {"tt", "Tatar"},
        {"tw", "Twi"},
        {"ty", "Tahitian"},
        {"ug", "Uyghur, Uighur"},
        {"uk", "Ukrainian"},
        {"ur", "Urdu"},
        {"uz", "Uzbek"},
        {"ve", "Venda"},
        {"vi", "Vietnamese"},
        {"vo", "Volapük"},
        {"wa", "Walloon"},
        {"cy", "Welsh"},
        {"wo", "Wolof"},
        {"fy", "Western Frisian"},
        {"xh", "Xhosa"},
        {"yi", "Yiddish"},
        {"yo", "Yoruba"},
        {"za", "Zhuang, Chuang"},
    };
    return store;
}

// Matches by substring, so a row with several names or a remark still serves: "Spanish" is found
// in "Spanish; Castilian" and "Greek" in "Greek, Modern". The row has to contain the whole name
// letter for letter; a name longer than what the row holds does not match it.
std::optional<std::string> LanguagesCode::FindCode(Language language) {
    const std::string name = Platform::SystemLanguageName(language);
    for (const auto& [code, names] : Store()) {
        if (names.find(name) != std::string::npos) return code;
    }
    // Nothing is logged here, because FindLanguage tries one language after another and a miss is
    // an ordinary outcome for it.
    return std::nullopt;
}

std::string LanguagesCode::GetCode(Language language) {
    if (auto code = FindCode(language)) return *code;
    const std::string line = "Cannot Find Language Code Of  " + Platform::SystemLanguageName(language);
    // A machine without a locale ("C", "POSIX", none) is an everyday one: its texts are English.
    if (language == Language::Unknown) Platform::Log::Info(line);
    else Platform::Log::Error(line);
    // Both log branches end here, so a caller cannot tell the fallback from real English by the
    // result; FindCode is the one to ask when that matters.
    return "en";
}

std::optional<Language> LanguagesCode::FindLanguage(const std::string& code) {
    // Asked once per text entry at start-up: the first language of each code, worked out once.
    static const std::map<std::string, Language> byCode = [] {
        std::map<std::string, Language> firsts;
        // Covers the values from 0 up to, but not including, kSystemLanguageCount; a language
        // numbered outside that range would not be found by its code.
        for (int32_t value = 0; value < Platform::kSystemLanguageCount; ++value) {
            const auto language = static_cast<Language>(value);
            // FindCode rather than GetCode: the "en" fallback would let a language without a row
            // claim "en" if it came before English. try_emplace keeps the earlier language when
            // two share a code, where plain assignment would keep the last.
            if (std::optional<std::string> found = FindCode(language)) firsts.try_emplace(*found, language);
        }
        return firsts;
    }();
    const auto it = byCode.find(code);
    // The match is exact, so "EN" finds nothing. A code that stands in Store is missing here too
    // when its row was not the first match of some system language, so being in the table is not
    // enough for a texts file to use it.
    if (it == byCode.end()) return std::nullopt;
    return it->second;
}

}  // namespace Packs::TextLocalize
