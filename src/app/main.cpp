// brickvolley: the game and its tool commands.
#include "app/CommandLine.h"
#include "platform/render/FontLibrary.h"

int main(int argc, char** argv) {
    const int status = BrickVolley::RunCommandLine(argc, argv);
    // Whatever command ran, the fonts it opened are closed before the process ends.
    Platform::FontLibrary::Shutdown();
    return status;
}
