// The read-only timeline tools: the tracks of an edit and the built-in sound effects.
import { SOUND_EFFECT_CATEGORIES, SOUND_EFFECTS, type SoundEffectCategory } from '../../edit_model/audio/sound_effects';
import { to_track_form } from '../../edit_model/tracks/track_form';
import { track_summary } from '../../edit_model/tracks/track_summary';
import { VIDEO_AND_VERSION } from '../catalogue/argument_pieces';
import { input_schema, READ_ONLY, type ToolRecord } from '../catalogue/tool_record';
import type { LibraryHost } from '../hosts/library_host';
import { open_project_for_agent } from '../tools/agent_project';
import { version_fields } from '../tools/agent_project_target';

export interface TimelineOperations {
  listTracks(videoId: unknown, versionId: unknown): Promise<unknown>;
}

export function timeline_operations(library: Pick<LibraryHost, 'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs'>): TimelineOperations {
  return {
    listTracks: async (videoId, versionId) => {
      const target = await open_project_for_agent(library, videoId, versionId);
      const editRevision = target.version?.editRevision ?? target.project.editRevision;
      return { videoId: target.project.id, ...version_fields(target), editRevision, ...track_summary(to_track_form(target.editState)) };
    },
  };
}

const SOUND_USAGE = 'Pass source to timeline_add_audio with startMs (source time) to place one. Without trackId it lands on the SFX track, which is created when missing.';

/** The sound-effect catalogue for agents, narrowed to a category and to words found in it. */
export function list_sound_effects(category: unknown, query: unknown): unknown {
  const ids = SOUND_EFFECT_CATEGORIES.map((entry) => entry.id);
  if (category !== undefined && category !== null && !(typeof category === 'string' && (ids as readonly string[]).includes(category))) {
    throw new Error(`category must be one of: ${ids.join(', ')}`);
  }
  const words = typeof query === 'string' ? query.trim().toLowerCase() : '';
  const effects = SOUND_EFFECTS.filter((effect) => category === undefined || category === null || effect.category === (category as SoundEffectCategory)).filter(
    (effect) => words === '' || [effect.id, effect.name, effect.description, ...effect.tags].some((field) => field.toLowerCase().includes(words)),
  );
  return {
    categories: SOUND_EFFECT_CATEGORIES.map((entry) => ({ id: entry.id, name: entry.label, count: SOUND_EFFECTS.filter((effect) => effect.category === entry.id).length })),
    effects: effects.map((effect) => ({ source: `sfx:${effect.id}`, name: effect.name, category: effect.category, description: effect.description, durationMs: effect.durationMs, tags: effect.tags })),
    usage: SOUND_USAGE,
  };
}

export const TIMELINE_TOOLS: readonly ToolRecord<TimelineOperations>[] = [
  {
    name: 'timeline_list_tracks',
    title: 'List timeline tracks',
    description:
      "The timeline's tracks, read-only: the fixed video tracks (Video, Screen, Cuts, Zoom, Layout), the overlay tracks bottom to top (a higher layer draws in front; each has a name, hidden and locked flags, and its items with id, kind, startMs and endMs) and the audio tracks, plus the project limits. Item ids are those get_video lists in editState (textOverlays, objects, interactions.clicks and keys). Times are source-time milliseconds.",
    inputSchema: input_schema(VIDEO_AND_VERSION, ['videoId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listTracks(args.videoId, args.versionId),
  },
  {
    name: 'audio_list_sound_effects',
    title: 'List sound effects',
    description:
      "Vantorix's built-in sound effects (original, free to use): clicks, pops, notifications, whooshes, risers, impacts and more, with each one's source id (sfx:<id>), category, length and tags. Place one with timeline_add_audio.",
    inputSchema: input_schema({
      category: { type: 'string', enum: SOUND_EFFECT_CATEGORIES.map((entry) => entry.id), description: 'Only this category.' },
      query: { type: 'string', description: 'Words to match in the name, description or tags, e.g. whoosh.' },
    }),
    annotations: READ_ONLY,
    write: false,
    call: async (_backend, args) => list_sound_effects(args.category, args.query),
  },
];
