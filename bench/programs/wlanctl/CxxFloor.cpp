// The least a C++ program pays to start: it links the C++ runtime, in the way wlanctl links it, and nothing
// else, and prints a version line through the standard streams as wlanctl --version does. Beside iw --version
// it shows how much of wlanctl's ratio is the loading of the C++ runtime itself.
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string program = argc > 0 ? argv[0] : "floor";
    std::cout << program << " 1.0\n";
    return 0;
}
