#pragma once
// Double dispatch over the entity classes, so painting lives apart from them.

namespace crest::ink {

class CLine;
class CLineEx;
class CCheck;
class CRectangle;
class CText;
class CCircle;
class CImageEntity;
class CFill;
class CCube;
class CPolygons;

class EntityVisitor {
  public:
    virtual ~EntityVisitor() = default;
    virtual void Visit(CLine& e) = 0;
    virtual void Visit(CLineEx& e) = 0;
    virtual void Visit(CCheck& e) = 0;
    virtual void Visit(CRectangle& e) = 0;
    virtual void Visit(CText& e) = 0;
    virtual void Visit(CCircle& e) = 0;
    virtual void Visit(CImageEntity& e) = 0;
    virtual void Visit(CFill& e) = 0;
    virtual void Visit(CCube& e) = 0;
    virtual void Visit(CPolygons& e) = 0;
};

}  // namespace crest::ink
