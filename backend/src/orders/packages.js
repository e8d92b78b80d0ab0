'use strict';
// Packages: the checks the order model makes on a package's items. The package wizard prices through
// the estimate route (routes/orders.js); the packages are seeded in src/seed/packages.js.

// Why a cart item of a package cannot be priced, or null when it can: the package must exist, the
// item must name one of its items, the product or room one of that item's entries, and a room needs
// its slot.
function packageItemError(products, item) {
  const pkg = products.find((p) => p._id === item.package && p.type === 'package');
  if (!pkg) return 'Formule inconnue';
  const packageItem = (pkg.items || []).find((i) => i._id === item.package_item);
  if (!packageItem) return "Cet élément n'appartient pas à la formule";
  const idOf = (v) => (v && typeof v === 'object' ? v._id : v);
  const roomId = idOf(item.room);
  const offered = (packageItem.products || []).some((e) => (item.product ? idOf(e.product) === item.product : roomId && idOf(e.room) === roomId));
  if (!offered) return "Ce choix n'est pas proposé par la formule";
  if (!item.product && !item.slot) return 'Un créneau est requis pour cette salle';
  return null;
}

module.exports = { packageItemError };
