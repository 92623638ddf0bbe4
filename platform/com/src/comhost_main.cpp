// comhost: a small host for component libraries, for tests and by hand.
//
//   comhost register LIBRARY.so        writes the library's registration
//   comhost unregister LIBRARY.so      removes it
//   comhost install|uninstall LIBRARY.so [COMMAND-LINE]
//                                      calls its DllInstall ("user": per user)
//   comhost call PROGID METHOD [ARG...]
//
// Arguments are texts unless typed: "i:42", "l:42" (64-bit), "b:true", "f:1.5", "s:text".
// Prints "result: ..." and one "event NAME(args)" line per event raised.
// Exit code 0 on success, 1 on a failed call, 2 on bad usage.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/com/runtime.h"
#include "platform/proc/signals.h"

namespace {

using crest::com::Variant;

Variant ParseArgument(const std::string& text) {
    if (text.rfind("i:", 0) == 0) return Variant::I4(std::stoi(text.substr(2)));
    if (text.rfind("l:", 0) == 0) return Variant::I8(std::stoll(text.substr(2)));
    if (text.rfind("b:", 0) == 0)
        return Variant::Bool(text.substr(2) == "true" || text.substr(2) == "1");
    if (text.rfind("f:", 0) == 0) return Variant::R8(std::stod(text.substr(2)));
    if (text.rfind("s:", 0) == 0) return Variant::String(text.substr(2));
    return Variant::String(text);
}

class PrintingSink : public crest::com::EventSink {
  public:
    void OnEvent(crest::com::DispId, const std::string& name, crest::com::Args& args) override {
        std::string line = "event " + name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) line += ", ";
            line += args[i].Describe();
        }
        std::printf("%s)\n", line.c_str());
    }
};

int Usage() {
    std::fprintf(stderr,
                 "usage: comhost register|unregister LIBRARY\n"
                 "       comhost install|uninstall LIBRARY [COMMAND-LINE]\n"
                 "       comhost call PROGID METHOD [ARG...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    if (argc < 3) return Usage();
    std::string verb = argv[1];
    crest::com::Error error;
    if (verb == "register" || verb == "unregister") {
        auto hr = verb == "register" ? crest::com::RegisterServer(argv[2], &error)
                                     : crest::com::UnregisterServer(argv[2], &error);
        if (crest::com::Failed(hr)) {
            std::fprintf(stderr, "comhost: %s\n", error.text.c_str());
            return 1;
        }
        std::printf("%s: done\n", verb.c_str());
        return 0;
    }
    if (verb == "install" || verb == "uninstall") {
        auto hr =
            crest::com::InstallServer(argv[2], verb == "install", argc > 3 ? argv[3] : "", &error);
        if (crest::com::Failed(hr)) {
            std::fprintf(stderr, "comhost: %s\n", error.text.c_str());
            return 1;
        }
        std::printf("%s: done\n", verb.c_str());
        return 0;
    }
    if (verb != "call" || argc < 4) return Usage();
    auto object = crest::com::CreateObject(argv[2]);
    if (!object) {
        std::fprintf(stderr, "comhost: %s\n", object.error().text.c_str());
        return 1;
    }
    auto sink = std::make_shared<PrintingSink>();
    object.value()->Advise(sink);
    crest::com::Args args;
    try {
        for (int i = 4; i < argc; ++i) args.push_back(ParseArgument(argv[i]));
    } catch (const std::exception&) {
        return Usage();
    }
    auto result = crest::com::Call(*object.value(), argv[3], std::move(args));
    if (!result) {
        std::fprintf(stderr, "comhost: %s\n", result.error().text.c_str());
        return 1;
    }
    std::printf("result: %s\n", result.value().Describe().c_str());
    return 0;
}
