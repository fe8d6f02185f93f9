import table from './tool_permissions.json';

/**
 * The feature areas of an access token, in their fixed order, each with its label and what its
 * two levels allow ("Can {read}." and "Can {read} and {edit}."). The refusal texts, the token
 * summaries, the agents' permission lines and the settings screen all read this one table.
 */
export const AREA_TABLE = [
  {
    area: 'editing',
    label: 'Video editing',
    read: "see a video's edit state, transcript and edit history",
    edit: 'cut, trim, edit by transcript, add zooms, text and objects, change layouts, camera, aspect, frame style and audio, and undo',
  },
  { area: 'export', label: 'Export and render', read: 'see render status and download links', edit: 'start renders' },
  {
    area: 'sharing',
    label: 'Sharing and publishing',
    read: 'nothing more (share links already show in lists)',
    edit: 'make videos public or private, publish guides and turn guide links on or off',
  },
  { area: 'library', label: 'Library', read: 'list videos', edit: 'rename videos' },
  { area: 'screenshots', label: 'Screenshots', read: 'list screenshots', edit: 'rename and delete screenshots' },
  {
    area: 'sops',
    label: 'Guides (SOPs)',
    read: 'list, read and export guides',
    edit: 'create, edit, rename and import guides, and add stills and recordings',
  },
  {
    area: 'docs',
    label: 'Documentation articles',
    read: "list, read and export documentation articles, read a recording's documentation context, and read the knowledge base's categories and help centre settings",
    edit: "create article drafts (from a recording or from scratch) and save drafts, create and edit categories and move articles between them, and change the help centre's design, header links and settings (owners and organization admins only); publishing articles stays with people",
  },
  {
    area: 'bugs',
    label: 'Bug reports',
    read: "list bug report formats, read a recording's bug report context and read its console, network and action logs",
    edit: 'save bug reports',
  },
] as const;

export type Area = (typeof AREA_TABLE)[number]['area'];
export type AreaEntry = (typeof AREA_TABLE)[number];
export const AREAS: readonly Area[] = AREA_TABLE.map((entry) => entry.area);

export type AccessLevel = 'none' | 'read' | 'edit';
export const LEVELS: readonly AccessLevel[] = ['none', 'read', 'edit'];
export const LEVEL_LABELS: Readonly<Record<AccessLevel, string>> = { none: 'None', read: 'Read', edit: 'Edit' };
const RANK: Readonly<Record<AccessLevel, number>> = { none: 0, read: 1, edit: 2 };

/** One level per area. */
export type Permissions = Readonly<Record<Area, AccessLevel>>;

/** A token's permissions as the core sends them, or its access text ("edit": every area, else read). */
export type TokenPermissions = Readonly<Record<string, unknown>> | string;

export type Preset = 'everything' | 'read' | 'custom';
export const PRESET_LABELS: Readonly<Record<Preset, string>> = { everything: 'Everything', read: 'Read only', custom: 'Custom' };

export interface Requirement {
  readonly area: Area;
  readonly level: 'read' | 'edit';
}

/** The settings place named when no other is given. */
export const DEFAULT_SETTINGS_PLACE = 'Vantorix → Settings → AI agents';

export function area_label(area: Area): string {
  return AREA_TABLE.find((entry) => entry.area === area)!.label;
}

function is_area(text: string): text is Area {
  return (AREAS as readonly string[]).includes(text);
}

export function is_level(value: unknown): value is AccessLevel {
  return value === 'none' || value === 'read' || value === 'edit';
}

export function level_at_least(level: AccessLevel, other: AccessLevel): boolean {
  return RANK[level] >= RANK[other];
}

function every_area(level: AccessLevel): Permissions {
  return Object.fromEntries(AREAS.map((area) => [area, level])) as Record<Area, AccessLevel>;
}

/** "edit" gives every area "edit"; anything else every area "read". */
export function permissions_from_access(access: unknown): Permissions {
  return every_area(access === 'edit' ? 'edit' : 'read');
}

/** Each area's value when it is one of the three levels, else "none"; a non-object gives all "none". */
export function normalize_permissions(value: unknown): Permissions {
  const object = typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return Object.fromEntries(AREAS.map((area) => [area, is_level(object[area]) ? object[area] : 'none'])) as Record<Area, AccessLevel>;
}

export function preset_of(permissions: Permissions): Preset {
  if (AREAS.every((area) => permissions[area] === 'edit')) return 'everything';
  if (AREAS.every((area) => permissions[area] === 'read')) return 'read';
  return 'custom';
}

/** "Everything", "Read only", "No access", or the areas that may edit and those that may read. */
export function access_summary(permissions: Permissions): string {
  const preset = preset_of(permissions);
  if (preset !== 'custom') return PRESET_LABELS[preset];
  const labels = (level: AccessLevel) => AREA_TABLE.filter((entry) => permissions[entry.area] === level).map((entry) => entry.label);
  const parts = [
    ...(labels('edit').length > 0 ? [`Edit: ${labels('edit').join(', ')}`] : []),
    ...(labels('read').length > 0 ? [`Read: ${labels('read').join(', ')}`] : []),
  ];
  return parts.length === 0 ? 'No access' : parts.join('; ');
}

/** "{area}:{level}" with a known area and "read" or "edit", else null. */
export function read_requirement(text: unknown): Requirement | null {
  if (typeof text !== 'string') return null;
  const [area, level, ...rest] = text.split(':');
  if (rest.length > 0 || area === undefined || !is_area(area) || (level !== 'read' && level !== 'edit')) return null;
  return { area, level };
}

function granted(permissions: TokenPermissions, area: Area): AccessLevel {
  if (typeof permissions === 'string') return permissions === 'edit' ? 'edit' : 'read';
  const level = permissions[area];
  return is_level(level) ? level : 'none';
}

/** The first requirement the token's levels do not reach, or null. */
export function first_unmet_requirement(permissions: TokenPermissions, requirements: readonly Requirement[]): Requirement | null {
  return requirements.find((requirement) => !level_at_least(granted(permissions, requirement.area), requirement.level)) ?? null;
}

export function requirements_met(permissions: TokenPermissions, requirements: readonly Requirement[]): boolean {
  return first_unmet_requirement(permissions, requirements) === null;
}

/**
 * Why `what` is refused: the area and level it needs, the level the token has, and either the
 * installation's cap or where the owner changes the token.
 */
export function permission_denied_message(
  what: string,
  missing: Requirement,
  have: AccessLevel,
  capped_by_admin: boolean,
  settings_place: string | null = null,
): string {
  const label = area_label(missing.area);
  const remedy = capped_by_admin
    ? `The installation admin limits ${label} to ${LEVEL_LABELS[have]} for every token.`
    : `Ask the owner to change this token's permissions in ${settings_place ?? DEFAULT_SETTINGS_PLACE}.`;
  return `Permission denied: ${what} needs ${label}: ${LEVEL_LABELS[missing.level]}, and this token has ${label}: ${LEVEL_LABELS[have]}. ${remedy}`;
}

/**
 * The table's tools with their requirements in table order. A tool whose value is not a
 * non-empty list of "area:read" or "area:edit" texts is left out, and so is unknown everywhere.
 */
export function parse_tool_permissions(tools: Readonly<Record<string, unknown>>): ReadonlyMap<string, readonly Requirement[]> {
  const map = new Map<string, readonly Requirement[]>();
  for (const [name, value] of Object.entries(tools)) {
    if (!Array.isArray(value) || value.length === 0) continue;
    const requirements = value.map(read_requirement);
    if (requirements.every((requirement): requirement is Requirement => requirement !== null)) map.set(name, requirements);
  }
  return map;
}

/** The embedded table, the same file the core compiles in. */
export const TOOL_PERMISSIONS = parse_tool_permissions(table.tools);

/** Whether the table names the tool and the token meets all its requirements. */
export function tool_allowed(permissions: TokenPermissions, name: string, tools = TOOL_PERMISSIONS): boolean {
  const requirements = tools.get(name);
  return requirements !== undefined && requirements_met(permissions, requirements);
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
  const missing = first_unmet_requirement(permissions, requirements);
  if (missing === null) return null;
  return permission_denied_message(name, missing, granted(permissions, missing.area), false, settings_place);
}
