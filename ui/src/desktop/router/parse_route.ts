import type { Route } from './route';

// An id of a link path: 1 to 64 letters and digits (letter case ignored, kept as written).
const ID = '([a-z0-9]{1,64})';
// A project id: 36 hexadecimal digits and dashes.
const PROJECT_ID = '([0-9a-f-]{36})';
// Every rule takes an optional leading "/"; some also "#/" before their first name.
const LEAD = '/?';
const HASH_LEAD = '(?:#/|/)?';

function pattern(source: string): RegExp {
  return new RegExp(`^${source}$`, 'i');
}

const RULES = {
  bugReport: pattern(`${LEAD}bug-reports/${ID}/?`),
  bugReports: pattern(`${LEAD}bug-reports/?`),
  recordingLinks: pattern(`${LEAD}recording-links/?`),
  agencyVideo: pattern(`${LEAD}agency/videos/${ID}/?`),
  agencyJoin: /^\/?agency\/join\//i,
  clientWorkspace: pattern(`${LEAD}agency/${ID}/?`),
  clients: pattern(`${LEAD}agency/?`),
  webVideo: pattern(`${LEAD}videos/${ID}/?`),
  editor: pattern(`${HASH_LEAD}projects/${PROJECT_ID}`),
  guide: pattern(`${HASH_LEAD}sops/${ID}/?`),
  libraryType: /^\/?videos\/?\?([\s\S]*)$/i,
  docs: /^\/?docs(\/site)?\/?(?:\?([\s\S]*))?$/i,
  named: pattern(`${HASH_LEAD}(transcripts|screenshots|sops|analytics|admin|reviews|docs)/?`),
  webSection: /^\/?(?:reviews|docs|bug-reports)(?:\/[^?#]+|\?[\s\S]*)$/i,
};

const ID_ONLY = pattern('[a-z0-9]{1,64}');

/** The text without one leading "#". */
function unhashed(text: string): string {
  return text.startsWith('#') ? text.slice(1) : text;
}

/** The unhashed text cut at its first "?" or "#". */
function pathForm(text: string): string {
  const rest = unhashed(text);
  const end = rest.search(/[?#]/);
  return end === -1 ? rest : rest.slice(0, end);
}

function queryParameters(text: string): URLSearchParams {
  const rest = unhashed(text);
  const start = rest.indexOf('?');
  if (start === -1) return new URLSearchParams();
  const end = rest.indexOf('#', start + 1);
  return new URLSearchParams(rest.slice(start + 1, end === -1 ? undefined : end));
}

/**
 * The query of a link path in the standard form encoding: the part after the first "?" of its
 * unhashed form up to the next "#", with the given parameters set (each replacing every earlier
 * value of its name).
 */
export function route_query(text: string, set: Readonly<Record<string, string>> = {}): string {
  const parameters = queryParameters(text);
  for (const [name, value] of Object.entries(set)) parameters.set(name, value);
  return parameters.toString();
}

function withQuery<R extends Route>(route: R, query: string): R {
  return query === '' ? route : { ...route, query };
}

function libraryTypeRoute(query: string): Route | null {
  for (const [name, value] of new URLSearchParams(query)) {
    if (name.toLowerCase() !== 'type') continue;
    const type = value.toLowerCase();
    if (type === 'screenshots' || type === 'sops') return { name: type };
  }
  return null;
}

function docsRoute(site: string | undefined, query: string | undefined): Route | null {
  const parameters = [...new URLSearchParams(query ?? '')];
  if (!parameters.every(([name]) => name.toLowerCase() === 'category')) return null;
  if (site !== undefined) return { name: 'docs', page: 'site' };
  const category = parameters[0]?.[1];
  return category !== undefined && ID_ONLY.test(category) ? { name: 'docs', category } : { name: 'docs' };
}

/**
 * The route of a link path (/agency/…, #/projects/…, docs?category=…), by the first rule that
 * matches; anything else is the library. Never fails.
 */
export function parse_route(text: string): Route {
  const raw = text;
  const rest = unhashed(raw);
  const path = pathForm(raw);
  let match: RegExpExecArray | null;

  if ((match = RULES.bugReport.exec(path)) !== null) return withQuery({ name: 'bugReport', id: match[1]! }, route_query(raw));
  if (RULES.bugReports.test(path)) return { name: 'recordingLinks', query: route_query(raw, { tab: 'bug-reports' }) };
  if (RULES.recordingLinks.test(path)) return withQuery({ name: 'recordingLinks' }, route_query(raw));
  if ((match = RULES.agencyVideo.exec(path)) !== null) return { name: 'agencyVideo', id: match[1]! };
  if (RULES.agencyJoin.test(path)) return { name: 'web', path: path.startsWith('/') ? path : `/${path}` };
  if ((match = RULES.clientWorkspace.exec(path)) !== null) return { name: 'clientWorkspace', id: match[1]! };
  if (RULES.clients.test(path)) return { name: 'clients' };
  if ((match = RULES.webVideo.exec(path)) !== null) return { name: 'web', path: `/videos/${match[1]!}` };
  if ((match = RULES.editor.exec(raw)) !== null) return { name: 'editor', id: match[1]! };
  if ((match = RULES.guide.exec(raw)) !== null) return { name: 'guide', id: match[1]! };
  if ((match = RULES.libraryType.exec(rest)) !== null) {
    const route = libraryTypeRoute(match[1]!);
    if (route !== null) return route;
  }
  if ((match = RULES.docs.exec(rest)) !== null) {
    const route = docsRoute(match[1], match[2]);
    if (route !== null) return route;
  }
  if ((match = RULES.named.exec(raw)) !== null) {
    return { name: match[1]!.toLowerCase() as 'transcripts' | 'screenshots' | 'sops' | 'analytics' | 'admin' | 'reviews' | 'docs' };
  }
  if (RULES.webSection.test(rest)) return { name: 'web', path: `/${rest.startsWith('/') ? rest.slice(1) : rest}` };
  return { name: 'library' };
}
