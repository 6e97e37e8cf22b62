/*
 * Ties field names to record members and renders records as "name: value" text parted by " | ". A
 * decode plan looks up a rule's id in the record's Fields table to find the member to write, so a
 * key changed here no longer matches filters that use the old name, and their rules are skipped
 * without an error. Both avatar ToString methods start from AttributeText, so a change there shows
 * in both.
 */
#include "sdk/dna/html_color.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"

namespace KeltoEntities::DNA {
namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }
// The view points into t and must not outlive it. An unset text and an empty one come out the
// same.
std::string_view Text(const KeltoText& t) { return t ? std::string_view(*t) : std::string_view(); }

}  // namespace

const FieldTable<KeltoDNADefaultAvatar>& KeltoDNADefaultAvatar::Fields() {
  using A = KeltoDNADefaultAvatar;
  // Built on the first call and shared by later ones, so the returned reference can be kept while
  // the program runs.
  static const FieldTable<A> table = {
      {"sex_bio", &A::sex_bio},
      {"body_strength", &A::body_strength},
      {"body_type", &A::body_type},
      {"human_skin_color", &A::human_skin_color},
      {"human_hair_color", &A::human_hair_color},
      {"human_eye_color", &A::human_eye_color},
      {"hair_styles", &A::hair_styles},
      {"primary_color", &A::primary_color},
      {"secondary_color", &A::secondary_color},
  };
  return table;
}

std::string KeltoDNADefaultAvatar::AttributeText() const {
  std::string s;
  s += "sex_bio: ";
  s += BoolText(sex_bio);
  s += " | body_strength: ";
  s += BoolText(body_strength);
  s += " | human_skin_color: ";
  s += Text(human_skin_color);
  s += " | human_hair_color: ";
  s += Text(human_hair_color);
  s += " | human_eye_color: ";
  s += Text(human_eye_color);
  s += " | hair_styles: ";
  s += Text(hair_styles);
  // The trailing separator is part of the result: callers append "primary_color: " directly.
  s += " | ";
  return s;
}

std::string KeltoDNADefaultAvatar::ToString() const {
  return AttributeText() + "primary_color: " + KeltoUtils::ColorText(primary_color) +
         " | secondary_color: " + KeltoUtils::ColorText(secondary_color);
}

const FieldTable<KeltoDNADefaultItem>& KeltoDNADefaultItem::Fields() {
  using I = KeltoDNADefaultItem;
  // The C++ type of a member decides which rule types can fill it, since the decode plan sorts
  // fields by that type.
  static const FieldTable<I> table = {
      {"primary_color", &I::primary_color},
      {"secondary_color", &I::secondary_color},
      {"classical_element", &I::classical_element},
      {"damage_nd", &I::damage_nd},
      {"range_nd", &I::range_nd},
      {"power_nd", &I::power_nd},
      {"magical_exp", &I::magical_exp},
      {"weapon_material", &I::weapon_material},
  };
  return table;
}

std::string KeltoDNADefaultItem::ToString() const {
  std::string s = "classical_element: ";
  s += Text(classical_element);
  s += " | damage_nd: " + std::to_string(damage_nd);
  s += " | range_nd: " + std::to_string(range_nd);
  s += " | power_nd: " + std::to_string(power_nd);
  s += " | magical_exp: " + std::to_string(magical_exp);
  s += " | weapon_material: ";
  s += Text(weapon_material);
  s += " | primary_color: " + KeltoUtils::ColorText(primary_color);
  s += " | secondary_color: " + KeltoUtils::ColorText(secondary_color);
  return s;
}

}  // namespace KeltoEntities::DNA

namespace Tarnfell::KeltoIntegration {

const KeltoEntities::DNA::FieldTable<KeltoDNACustomAvatar>& KeltoDNACustomAvatar::Fields() {
  using C = KeltoDNACustomAvatar;
  // Calling the default avatar's Fields() here builds that table first, whichever is requested
  // first. Both inputs have an entry for secondary_color.
  static const KeltoEntities::DNA::FieldTable<C> table(
      KeltoDNADefaultAvatar::Fields(),
      {{"secondary_color", &C::secondary_color}, {"mask", &C::mask}, {"hat", &C::hat}});
  return table;
}

std::string KeltoDNACustomAvatar::ToString() const {
  // Writes the colours itself instead of extending the base ToString, so secondary_color is looked
  // up from this class.
  std::string s = AttributeText() + "primary_color: " + KeltoUtils::ColorText(primary_color) +
                  " | secondary_color: " + KeltoUtils::ColorText(secondary_color) + " | mask: ";
  // An unset mask adds nothing, but its label stays in the text.
  if (mask) s += *mask;
  s += " | hat: ";
  if (hat) s += *hat;
  return s;
}

}  // namespace Tarnfell::KeltoIntegration
