/*
 * Passes the arguments to app::Main and returns its exit code.
 */
#include "app/Main.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
