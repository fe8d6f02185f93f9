/*
 * Supplies the JavaScript that makes a signed-in Clerk page answer token requests. Once a page
 * loads, the script starts polling until Clerk is loaded with a session, then sends one reply to
 * `auth_token_ready` with the profile, the memberships and a token, or with an error. The request
 * hook puts its argument in `pending` and starts a poll unless one is running, so a page has at
 * most one poll loop. The sign-out hook only calls Clerk and sends no reply of its own.
 */
#include "cloud/sign_in_window.h"

namespace vantorix::cloud {

// Runs in the web application's pages inside the sign-in window. It reaches the core only
// through the page-side bridge that the shell gives this window (window.__vantorixInvoke), with
// the one command the window may call.
std::string_view sign_in_window_script() {
  // Frames and pages that already ran the script return at once. An attempt without a loaded
  // session counts as a try; after 600 tries, 500 ms apart (about five minutes), polling stops
  // until the next request. A failed `user.reload` falls back to the user data already loaded.
  // Membership is checked before `setActive`, so a refused organisation never becomes active.
  // `setActive` comes before `getToken`, so the session is already in the wanted organisation, or
  // in none, when the token is made. An exception is sent as an error reply and also ends the
  // poll.
  return R"js((function () {
  if (window.top !== window.self || window.__vantorixDesktop) return;
  window.__vantorixDesktop = true;
  var pending = null;
  var polling = false;
  var tries = 0;
  function orNull(value) {
    return value === undefined || value === null || value === '' ? null : value;
  }
  function send(reply) {
    var invoke = window.__vantorixInvoke;
    if (typeof invoke !== 'function') return;
    try {
      Promise.resolve(invoke('auth_token_ready', { reply: reply })).catch(function () {});
    } catch (ignored) {}
  }
  function memberships(user) {
    var list = (user && user.organizationMemberships) || [];
    return list.map(function (membership) {
      var organization = (membership && membership.organization) || {};
      return {
        id: orNull(organization.id),
        name: orNull(organization.name),
        slug: orNull(organization.slug),
        imageUrl: orNull(organization.imageUrl),
        role: orNull(membership && membership.role)
      };
    });
  }
  async function attempt() {
    var clerk = window.Clerk;
    if (!clerk || !clerk.loaded || !clerk.session) return false;
    var request = pending;
    var want = request && request.org ? request.org : null;
    try {
      var user = clerk.user || {};
      if (request && request.refresh && typeof user.reload === 'function') {
        try {
          await user.reload();
        } catch (ignored) {}
        user = clerk.user || {};
      }
      var primary = user.primaryEmailAddress;
      var reply = {
        name: orNull(user.fullName),
        email: primary ? orNull(primary.emailAddress) : null,
        userId: orNull(user.id),
        imageUrl: orNull(user.imageUrl),
        organizations: memberships(user)
      };
      if (!request) {
        reply.token = await clerk.session.getToken({ template: 'convex' });
        send(reply);
        return true;
      }
      reply.tenants = true;
      reply.organizationId = want;
      if (want && !reply.organizations.some(function (o) { return o.id === want; })) {
        reply.error = 'not-a-member';
        send(reply);
        return true;
      }
      var active = clerk.organization ? orNull(clerk.organization.id) : null;
      if (active !== want) await clerk.setActive({ organization: want });
      var options = want ? { template: 'convex', organizationId: want } : { template: 'convex' };
      reply.token = await clerk.session.getToken(options);
      send(reply);
      return true;
    } catch (error) {
      send({
        tenants: !!request,
        organizationId: want,
        error: error && error.message ? error.message : String(error)
      });
      return true;
    }
  }
  function poll() {
    attempt().then(function (done) {
      if (done) {
        polling = false;
        return;
      }
      tries += 1;
      if (tries < 600) {
        setTimeout(poll, 500);
      } else {
        polling = false;
      }
    });
  }
  window.__vantorixRequestToken = function (request) {
    pending = request || null;
    if (polling) return;
    polling = true;
    tries = 0;
    poll();
  };
  window.__vantorixSignOut = function () {
    try {
      if (window.Clerk && typeof window.Clerk.signOut === 'function') {
        Promise.resolve(window.Clerk.signOut()).catch(function () {});
      }
    } catch (ignored) {}
  };
  window.__vantorixRequestToken();
})();
)js";
}

}  // namespace vantorix::cloud
