// The game's entry point. The engine-core work replaces this with the real start-up.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Nock - a 2D archery duel"};
    app.set_version_flag("--version", std::string("nock ") + NOCK_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
