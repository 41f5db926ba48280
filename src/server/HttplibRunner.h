// httplib's request parsing, routing and answers, fed one whole request at a time by HttpFront
// (which owns the sockets); routes are added as on any httplib::Server.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace BrickVolley::Server {

class HttplibRunner : public httplib::Server {
public:
    // The whole response to one complete request from peer; close as HttpFront::Handler's.
    std::string Answer(std::string_view request, const std::string& peer, int peerPort, bool& close);
};

}  // namespace BrickVolley::Server
