import { AREA_TABLE, AREAS, LEVEL_LABELS, type AccessLevel, type Area } from '../common/agent_areas';
import table from './tool_permissions.json';

export { AREA_TABLE, AREAS, LEVEL_LABELS, LEVELS } from '../common/agent_areas';
export type { AccessLevel, Area, AreaEntry } from '../common/agent_areas';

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
