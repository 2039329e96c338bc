#include "app/KemEditApp.h"

int main(int argc, char** argv)
{
    return runKemEditApp(argc, argv);
}
