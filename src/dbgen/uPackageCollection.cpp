#include "uPackageCollection.h"

// The routines of each package are added by the code that declares that package's contents; until then a getter
// returns the package under its name with nothing in it.

std::unique_ptr<TPackage> TPackageCollection::GetPackageCalculo()
{
    return std::make_unique<TPackage>("calculos");
}

std::unique_ptr<TPackage> TPackageCollection::GetPackageQDM()
{
    return std::make_unique<TPackage>("qdm");
}

std::unique_ptr<TPackage> TPackageCollection::GetPackagePonto()
{
    return std::make_unique<TPackage>("ponto");
}

std::unique_ptr<TPackage> TPackageCollection::GetPackageTuvex()
{
    return std::make_unique<TPackage>("tuvex");
}

std::unique_ptr<TPackage> TPackageCollection::GetPackageESocial()
{
    return std::make_unique<TPackage>("esocial");
}

std::unique_ptr<TPackage> TPackageCollection::getPackageUtil()
{
    return std::make_unique<TPackage>("util");
}
