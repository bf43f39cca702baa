// Writes the example recordings of the Linux miniport from the stand-in kernels:
//   wlan-nl80211-recordings DIR   → DIR/associated-laptop.jsonl, DIR/idle-interface.jsonl
#include "SceneRecording.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: wlan-nl80211-recordings DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        void (*answer)(nlbuild::StandInKernel&);
    } scenes[] = {{"associated-laptop.jsonl", nlbuild::AnswerAssociatedLaptop},
                  {"idle-interface.jsonl", nlbuild::AnswerIdleInterface}};
    for (const auto& scene : scenes) {
        auto kernel = std::make_shared<nlbuild::StandInKernel>();
        scene.answer(*kernel);
        const std::string path = dir + "/" + scene.name;
        auto out = std::make_shared<std::ofstream>(path);
        if (!*out) {
            std::cerr << "wlan-nl80211-recordings: cannot write " << path << '\n';
            return 1;
        }
        nlbuild::RecordScene(kernel, out);
    }
    return 0;
}
