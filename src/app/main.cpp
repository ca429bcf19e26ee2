#include "app/Application.h"

int main(int argc, char** argv) {
    return vellumar::RunApplication(argc, argv, vellumar::StartWindows);
}
