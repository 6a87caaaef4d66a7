// The stand-in server's sample replies: every file is a JSON document, so
// walking the screens under the run script never meets a body that is not JSON.
#include "Apoyo.h"

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(Muestras, EverySampleReplyParses) {
    namespace fs = std::filesystem;
    int leidas = 0;
    for (const fs::directory_entry &f : fs::directory_iterator(fs::path(QUIMORA_MUESTRAS))) {
        if (!f.is_regular_file())
            continue;
        const std::string nombre = f.path().filename().string();
        EXPECT_EQ(f.path().extension(), ".json") << nombre;
        std::ifstream entrada(f.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << entrada.rdbuf();
        EXPECT_TRUE(servidor::Json::accept(bytes.str())) << nombre;
        ++leidas;
    }
    EXPECT_GT(leidas, 0);
}
