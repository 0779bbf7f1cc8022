// Exits with 1 when somebody else holds the instance name in its argument, otherwise with 0.
#include <qz/system/single_instance_checker.h>

int main(int argc, char** argv) {
    qzSingleInstanceChecker checker;
    return argc == 2 && checker.Create(argv[1]) ? checker.IsAnotherRunning() : 2;
}
