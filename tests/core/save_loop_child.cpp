// Child process of the kill test: loads the data set of the base folder given,
// then saves two variants of a large data set in turn until it is killed.
// Writes "R" to its standard output once loading is done.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "CommitDataSet.h"
#include "IOFiles.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s base-folder students rooms exams\n", argv[0]);
        return 2;
    }
    try {
        BasePath = WithSlash(argv[1]);
        const commit_data::Size size{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
        IO.LoadAll();
        std::fputs("R", stdout);
        std::fflush(stdout);
        for (int variant = 2;; variant = 3 - variant) {
            commit_data::Fill(size, variant);
            IO.SaveAll();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
