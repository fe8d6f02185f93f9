/*
 * Starts the program by handing the command line to desktop_main.
 */
#include "app/startup/run.h"

int main(int argc, char** argv) { vantorix::app::desktop_main(argc, argv); }
