import type { ToolRecord } from './tool_record';

/**
 * The desktop catalogue's groups in their fixed order. A family's tools join the catalogue at its
 * group's place when the family is built; a group without a family yet adds nothing.
 */
export const CATALOGUE_GROUPS = [
  'core-reading',
  'core-renaming',
  'core-themes',
  'single-edits',
  'batch-and-timeline',
  'history',
  'render-and-share',
  'versions',
  'screenshots',
  'guides',
  'documentation',
  'bug-reports',
  'media',
  'voiceover',
  'social-presets',
] as const;

export type CatalogueGroup = (typeof CATALOGUE_GROUPS)[number];

export type CatalogueFamilies<Backend> = Partial<Readonly<Record<CatalogueGroup, readonly ToolRecord<Backend>[]>>>;

/** The tools of every built family in catalogue order; the social presets only with their flag. */
export function desktop_catalogue<Backend>(families: CatalogueFamilies<Backend>, social_presets: boolean): ToolRecord<Backend>[] {
  return CATALOGUE_GROUPS.filter((group) => social_presets || group !== 'social-presets').flatMap((group) => families[group] ?? []);
}
