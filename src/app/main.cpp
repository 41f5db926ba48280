// brickvolley: the game and its tool commands.
#include "app/CommandLine.h"

int main(int argc, char** argv) { return BrickVolley::RunCommandLine(argc, argv); }
