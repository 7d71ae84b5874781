#include "app/App.h"

#include <string>
#include <vector>

int main(int argc, char** argv) { return rs::app::Run(std::vector<std::string>(argv, argv + argc)); }
