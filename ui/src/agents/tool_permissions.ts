import table from './tool_permissions.json';

/** The feature areas of an access token, in their fixed order. */
export const AREAS = ['editing', 'export', 'sharing', 'library', 'screenshots', 'sops', 'docs', 'bugs'] as const;
export type Area = (typeof AREAS)[number];
export type AccessLevel = 'none' | 'read' | 'edit';

/** A token's permissions as the core sends them, or its access text ("edit": every area, else read). */
export type TokenPermissions = Readonly<Record<string, unknown>> | string;

interface Requirement {
  readonly area: Area;
  readonly level: 'read' | 'edit';
}

const AREA_TITLES: Record<Area, string> = {
  editing: 'Video editing',
  export: 'Export and render',
  sharing: 'Sharing and publishing',
  library: 'Library',
  screenshots: 'Screenshots',
  sops: 'Guides (SOPs)',
  docs: 'Documentation articles',
  bugs: 'Bug reports',
};
const LEVEL_NAMES: Record<AccessLevel, string> = { none: 'None', read: 'Read', edit: 'Edit' };
const RANK: Record<AccessLevel, number> = { none: 0, read: 1, edit: 2 };

function is_area(text: string): text is Area {
  return (AREAS as readonly string[]).includes(text);
}

function parse_requirement(text: unknown): Requirement | null {
  if (typeof text !== 'string') return null;
  const [area, level, ...rest] = text.split(':');
  if (rest.length > 0 || area === undefined || !is_area(area) || (level !== 'read' && level !== 'edit')) return null;
  return { area, level };
}

/**
 * The table's tools with their requirements in table order. A tool whose value is not a
 * non-empty list of "area:read" or "area:edit" texts is left out, and so is unknown everywhere.
 */
export function parse_tool_permissions(tools: Readonly<Record<string, unknown>>): ReadonlyMap<string, readonly Requirement[]> {
  const map = new Map<string, readonly Requirement[]>();
  for (const [name, value] of Object.entries(tools)) {
    if (!Array.isArray(value) || value.length === 0) continue;
    const requirements = value.map(parse_requirement);
    if (requirements.every((requirement): requirement is Requirement => requirement !== null)) map.set(name, requirements);
  }
  return map;
}

/** The embedded table, the same file the core compiles in. */
export const TOOL_PERMISSIONS = parse_tool_permissions(table.tools);

function granted(permissions: TokenPermissions, area: Area): AccessLevel {
  if (typeof permissions === 'string') return permissions === 'edit' ? 'edit' : 'read';
  const level = permissions[area];
  return level === 'read' || level === 'edit' ? level : 'none';
}

function unmet(permissions: TokenPermissions, requirements: readonly Requirement[]): Requirement | undefined {
  return requirements.find((requirement) => RANK[granted(permissions, requirement.area)] < RANK[requirement.level]);
}

/** Whether the table names the tool and the token meets all its requirements. */
export function tool_allowed(permissions: TokenPermissions, name: string, tools = TOOL_PERMISSIONS): boolean {
  const requirements = tools.get(name);
  return requirements !== undefined && unmet(permissions, requirements) === undefined;
}

/** Why the token may not call the tool, or null when it may; the core refuses with the same texts. */
export function tool_refusal_text(
  permissions: TokenPermissions,
  name: string,
  settings_place: string,
  tools = TOOL_PERMISSIONS,
): string | null {
  const requirements = tools.get(name);
  if (requirements === undefined) return `Unknown tool: ${name === '' ? '(none)' : name}`;
  const missing = unmet(permissions, requirements);
  if (missing === undefined) return null;
  const title = AREA_TITLES[missing.area];
  const have = LEVEL_NAMES[granted(permissions, missing.area)];
  return (
    `Permission denied: ${name} needs ${title}: ${LEVEL_NAMES[missing.level]}, and this token has ${title}: ${have}. ` +
    `Ask the owner to change this token's permissions in ${settings_place}.`
  );
}
