import { app_config } from '../desktop/app_config';
import { type CatalogueFamilies, desktop_catalogue } from './catalogue/desktop_catalogue';
import type { DesktopBackend } from './desktop_backend';
import { APPLY_EDITS_TOOL, SINGLE_EDIT_TOOLS } from './edits/edit_tools';
import { TIMELINE_TOOLS } from './edits/timeline_tools';
import { MEDIA_TOOLS, VOICEOVER_TOOLS } from './media/media_tools';
import { SOCIAL_TOOLS } from './social/social_tools';
import { HISTORY_TOOLS } from './tools/history_tools';
import { CORE_READING_TOOLS, CORE_RENAMING_TOOLS, SCREENSHOT_TOOLS } from './tools/library_tools';
import { RENDER_AND_SHARE_TOOLS, THEME_TOOLS } from './tools/publish_tools';
import { VERSION_TOOLS } from './tools/version_tools';

/** The tool families built so far, each at its group's place. */
export const DESKTOP_FAMILIES: CatalogueFamilies<DesktopBackend> = {
  'core-reading': CORE_READING_TOOLS,
  'core-renaming': CORE_RENAMING_TOOLS,
  'core-themes': THEME_TOOLS,
  'single-edits': SINGLE_EDIT_TOOLS,
  'batch-and-timeline': [APPLY_EDITS_TOOL, ...TIMELINE_TOOLS],
  history: HISTORY_TOOLS,
  'render-and-share': RENDER_AND_SHARE_TOOLS,
  versions: VERSION_TOOLS,
  screenshots: SCREENSHOT_TOOLS,
  media: MEDIA_TOOLS,
  voiceover: VOICEOVER_TOOLS,
  'social-presets': SOCIAL_TOOLS,
};

/** The desktop's tools in catalogue order; whether the social presets are among them is fixed at load. */
export const DESKTOP_TOOLS = desktop_catalogue(DESKTOP_FAMILIES, app_config.features.socialPresets);
