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
