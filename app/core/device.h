#pragma once
// Device predicates, read from the config box's "SN" and "MODEL", and the layout they choose.

bool isVirtualDevice();
bool isMobileVirtualDevice();
bool isMobileDevice();
bool isTabletVirtualDevice();

// Which variant of a screen this device shows.
enum class Layout { Phone, Large, None };
// Large: model containing "E800" or "E700", or a tablet-like virtual device; phone: a phone-layout
// device; otherwise no variant.
Layout currentLayout();
