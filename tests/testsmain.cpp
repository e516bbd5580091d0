/*
 * Hands the command line to the registered tests' common run().
 */
#include "support/testprogram.h"

int main(int argc, char** argv)
{
    return zop::test::run(argc, argv);
}
