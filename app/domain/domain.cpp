// The domain layer grows here: order, cart, payment, catalogue, planning and scan functions.
