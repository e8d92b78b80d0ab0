'use strict';
// An account as other records show it: its id and its full name (its user name when it has none).

function accountView(account) {
  if (!account) return null;
  return { _id: account._id, user: { name: { full: account.user?.name?.full ?? account.username } } };
}

module.exports = { accountView };
