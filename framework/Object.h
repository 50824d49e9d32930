#pragma once

#include "framework/AfxTypes.h"

// The name and base of a class, for the classes that declare themselves dynamic.
struct CRuntimeClass {
    LPCSTR m_lpszClassName { nullptr };
    const CRuntimeClass* m_pBaseClass { nullptr };

    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass class##class_name;                                                                      \
    const CRuntimeClass* GetRuntimeClass() const override;

// Used with a semicolon, as a declaration is: the expansion's last declaration takes
// the use's own, so that tools that read the source without expanding macros (ctags
// and the editors and indexers built on it) see where it ends and read what follows.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                     \
    const CRuntimeClass class_name::class##class_name {                                                                \
#class_name, RUNTIME_CLASS(base_class_name)                                                                    \
    }

class CObject {
public:
    static const CRuntimeClass classCObject;

    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
};
