#pragma once
// The suite's six PL/SQL packages, each built by a class-level getter of the shape TGetPackage. Every call builds a
// fresh package that the caller owns.
#include <memory>

#include "uPackage.h"

class TPackageCollection
{
public:
    TPackageCollection() = delete;

    static std::unique_ptr<TPackage> GetPackageCalculo();
    static std::unique_ptr<TPackage> GetPackageQDM();
    static std::unique_ptr<TPackage> GetPackagePonto();
    static std::unique_ptr<TPackage> GetPackageTuvex();
    static std::unique_ptr<TPackage> GetPackageESocial();
    static std::unique_ptr<TPackage> getPackageUtil();
};
