// Desktop entry point. The window host is being brought up; until it lands the program
// only reports its version so the build and the scripts around it can be exercised.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvo %s\n", KORVO_VERSION);
            return 0;
        }
    }
    std::printf("korvo %s: resources in %s\n", KORVO_VERSION, KORVO_DEFAULT_RES_DIR);
    return 0;
}
