#include "zda_writer.h"

std::vector<uint8_t> build_zda(const std::vector<ZdaEntry>&, std::string* error) {
    if (error) *error = "not written yet";
    return {};
}

int write_zda(const std::string&, const std::vector<ZdaEntry>&, std::string* error) {
    if (error) *error = "not written yet";
    return -1;
}

int read_zda(const std::string&, std::vector<ZdaEntry>*, std::string* error) {
    if (error) *error = "not written yet";
    return -1;
}
