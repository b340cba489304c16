// The tallibo program. Until the app shell exists it only reports where its data lives.
#include <iostream>

#include "platform/base/Paths.h"

int main()
{
    std::cout << "Tallibo: data in " << base::Paths::home().string() << "\n";
    return 0;
}
