// The single-edit tools, each carrying one operation to apply_edits, and the batch itself.
import { EXPECTED_REVISION, VIDEO_AND_VERSION, version_argument } from '../catalogue/argument_pieces';
import { input_schema, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { EditOperations } from './apply_edits';
import { MAX_OPERATIONS, OPERATION_NAMES } from './edit_batch';
import { EDIT_TOOL_ARGUMENTS } from './edit_tool_schemas';

export const EDIT_SUFFIX = ' Saves a new edit revision that appears in the Vantorix editor; undo_last_edit reverts it.';

interface SingleEdit {
  readonly name: string;
  readonly title: string;
  readonly destructive: boolean;
  readonly idempotent: boolean;
  readonly description: string;
}

const single = (name: string, title: string, destructive: boolean, idempotent: boolean, description: string): SingleEdit => ({ name, title, destructive, idempotent, description });

const SINGLE_EDITS: readonly SingleEdit[] = [
  single('cut_range', 'Cut a range', false, false, 'Remove a source-time range from playback. Overlapping or touching cuts merge. Later times never shift: everything stays on the original recording timeline.'),
  single('remove_cut', 'Restore a cut', false, false, 'Make removed video audible again: pass a cut id to delete that cut, or startMs/endMs to restore just that range (cuts straddling it are shortened or split).'),
  single('set_trim', 'Trim start and end', false, true, 'Set the in and out points. Omitted ends keep their current value.'),
  single('delete_transcript_words', 'Delete transcript words', false, true, "Edit by transcript: delete words fromIndex..toIndex (inclusive, indexes from get_transcript). They become an ordinary cut padded like the editor's. Deleting next to words already cut joins them into one cut. Needs real word timings."),
  single('delete_transcript_phrase', 'Delete a phrase', false, true, 'Find a phrase in the transcript (case and punctuation ignored) and cut it. If it appears more than once, pass occurrence or all: true; the error lists where it appears.'),
  single('restore_transcript_words', 'Restore transcript words', false, true, 'Undo a transcript deletion for words fromIndex..toIndex by shrinking or splitting the cuts that cover them.'),
  single('remove_filler_words', 'Remove filler words', false, true, 'Cut hesitation sounds still heard in the edit (um, uh, er, hmm…), like the editor\'s one-click cleanup. Words such as "like" or "so" are left alone.'),
  single('shorten_pauses', 'Shorten pauses', false, true, 'Shorten every silent gap between kept words that is at least minPauseMs long down to keptMs, and remove leading and trailing silence.'),
  single('upsert_zoom', 'Add or update a zoom', false, false, 'Zoom into a point of the frame over a time range. Pass an existing id to move or retime it; omitted fields keep their value (new zooms default to 2× at the center).'),
  single('remove_zoom', 'Remove a zoom', true, false, 'Delete a zoom effect by id.'),
  single('upsert_text', 'Add or update text or a title', false, false, "Show text over a time range. Pass an existing id to edit it; omitted fields keep their value. Plain text defaults to 42px white on a dark pill near the top (y 0.18). Pass theme, layout or subtitle to make it a styled title card or lower third from Vantorix's title templates (list_title_themes): a new title defaults to a card in the video's saved title theme (Classic when none) and lasts 3 s as a card or 4 s as a lower third if you omit endMs. Position, size and colours are then set by the theme unless you pass them."),
  single('remove_text', 'Remove text', true, false, 'Delete a text overlay by id.'),
  single('upsert_object', 'Add or update an object', false, false, 'Draw a rectangle, ellipse, arrow, callout (box with text) or uploaded image over a time range. Pass an existing id to edit it; omitted fields keep their value. Images need an assetId from get_video graphicAssets.'),
  single('remove_object', 'Remove an object', true, false, 'Delete an object by id.'),
  single('set_layout', 'Set the camera layout', false, true, 'Choose how the screen and camera layers share the frame over a range: screen only, camera only, split, cutout (presenter cut out over the screen), or both (screen with the webcam bubble, the default; clears that range). The range takes over from layouts it overlaps. Needs separate screen and camera layers.'),
  single('remove_layout', 'Remove a layout segment', true, false, 'Delete a layout segment by id, so that range plays with the default layout again.'),
  single('set_camera', 'Style the camera bubble', false, true, 'Move, resize or restyle the webcam bubble, or hide it. Only fields you pass change.'),
  single('set_output_aspect', 'Set the aspect ratio', false, true, 'Output frame shape: 16:9 wide, 1:1 square, 9:16 vertical, or source to match the recording.'),
  single('set_frame_style', 'Set the frame style', false, true, 'Frame the recording with a background behind it (a colour, a gradient or an uploaded image), padding around it, rounded corners and a shadow. Start from a preset (clean, bold, minimal, dark) and/or override single fields; preset none removes the frame style.'),
  single('set_audio', 'Set master audio', false, true, 'Mute, set the gain, or fade the edit in and out. Only fields you pass change.'),
  single('timeline_add_audio_track', 'Add an audio track', false, false, "Add an audio track below the video (up to 10). Audio tracks hold music, sound effects and voiceover; timeline_add_audio creates one for you when you don't name a track."),
  single('timeline_add_audio', 'Add audio to the timeline', false, false, 'Place music, a voiceover or a sound effect on an audio track. startMs is where it starts (source time, like every item; a cut inside the clip shortens it). The clip lasts the media\'s length unless you pass endMs or durationMs (with loop it can be longer). Without trackId: sound effects go on "SFX", voiceover on "Voiceover", everything else on "Music" (each created when missing). Up to 200 clips per project.'),
  single('timeline_update_audio', 'Change audio clips and tracks', true, false, 'With id: change an audio clip (move it in time with startMs, to another track with trackId, trim, loop, volume, fades, role, source) or delete it with delete: true; a new startMs alone keeps its length. With trackId and no id: change that audio track (name, muted, solo, volume 0–2, position from the top) or delete it and its clips with delete: true.'),
  single('timeline_set_ducking', 'Set ducking', false, true, "Ducking lowers music clips (role music) while someone speaks: the recording's speech (from the transcript's word timings) and every voiceover clip. strength is how much the music drops (0.7 lowers it to 30%); attackMs and releaseMs are how fast it dips and recovers. normalize false turns off the export's loudness normalisation (on by default when there are audio clips: −16 LUFS with a −1 dBFS peak limit)."),
  single('timeline_add_media', 'Add a picture, GIF or video overlay', false, false, "Place a picture, GIF or video clip from the library's Media (media_list) on an overlay track, with position or a size preset, rotation, opacity, crop, rounded corners, border, shadow, and entrance and exit animations (fade, slide, pop). GIFs and clips also take trim, loop and speed, and clips mute. The item's kind follows the media. With trackId it goes on that track (or a new track directly above when something is already there at that time); without, on the topmost unlocked track with room. Up to 20 video overlays per project. Public viewers see it in the rendered video."),
  single('timeline_update_media', 'Change a picture, GIF or video overlay', false, false, 'Change a media item by id: its time (startMs, endMs) or track (trackId, with the overlap rule), its media (mediaId: another picture, GIF or clip; the kind follows it), position or preset, size, rotation, opacity, crop, corners, border, shadow, animations, and for GIFs and clips trim, loop, speed and mute. Only fields you pass change. Items on locked tracks are refused. timeline_delete_item (kind gif, video or image) removes it.'),
  single('timeline_add_track', 'Add an overlay track', false, false, 'Add an overlay track (up to 20). Higher tracks draw in front. position counts overlay tracks from the bottom (0 is the bottom); omit it to put the track on top. Returns the new trackId.'),
  single('timeline_update_track', 'Rename, hide, lock or reorder a track', false, true, 'Change an overlay track: name, hidden (its items leave the preview and exports), locked (its items cannot be changed), or position (0 is the bottom; higher draws in front). Only fields you pass change.'),
  single('timeline_delete_track', 'Delete an overlay track', true, false, 'Delete an overlay track and every item on it. Locked tracks are refused. undo_last_edit brings it back.'),
  single('timeline_add_text', 'Add a text layer', false, false, 'Add a text item on an overlay track, with an optional style preset (title, subtitle, caption, label) and entrance and exit animations. Several text items can show at once on different tracks; the higher track is in front. With trackId it goes on that track; if another item already covers that time there, it goes on a new track directly above (the result says so). Without trackId it goes on the topmost unlocked track with room, or a new track on top.'),
  single('timeline_update_item', 'Update a timeline item', false, false, "Change an overlay item addressed by kind and id: times and position for every kind; for text also its words, preset, font, colours, outline, shadow and animations; label for keys; color and size for clicks (use upsert_object for an object's shape fields). Only fields you pass change. Items on locked tracks are refused. A new time that overlaps another item on its track moves it to a new track directly above."),
  single('timeline_move_item', 'Move a timeline item', false, false, 'Move an overlay item to another track and/or another time. A new startMs alone keeps its length. If the target track already has an item at that time, it lands on a new track directly above the target (the result says so). Locked tracks are refused.'),
  single('timeline_delete_item', 'Delete a timeline item', true, false, 'Delete an overlay item (text, object, click or keys) by kind and id. Items on locked tracks are refused.'),
];

/** The arguments of a one-operation call: everything but the target, with `type` set to the tool's name. */
export function one_operation(type: string, args: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const { videoId: _video, versionId: _version, expectedRevision: _expected, ...rest } = args;
  return { type, ...rest };
}

/** The call of a tool that carries one operation to apply_edits. */
export function apply_one(type: string) {
  return (backend: EditOperations, args: Readonly<Record<string, unknown>>) =>
    backend.applyEdits({
      videoId: typeof args.videoId === 'string' ? args.videoId : String(args.videoId ?? ''),
      versionId: version_argument(args.versionId) ?? undefined,
      expectedRevision: args.expectedRevision,
      operations: [one_operation(type, args)],
    });
}

function annotations(edit: SingleEdit): ToolAnnotations {
  return { readOnlyHint: false, destructiveHint: edit.destructive, idempotentHint: edit.idempotent, openWorldHint: false };
}

/** The 33 tools of one edit each, in catalogue order. */
export const SINGLE_EDIT_TOOLS: readonly ToolRecord<EditOperations>[] = SINGLE_EDITS.map((edit) => {
  const own = EDIT_TOOL_ARGUMENTS[edit.name];
  if (own === undefined) throw new Error(`No arguments declared for ${edit.name}`);
  return {
    name: edit.name,
    title: edit.title,
    description: `${edit.description}${EDIT_SUFFIX}`,
    inputSchema: input_schema({ ...VIDEO_AND_VERSION, expectedRevision: EXPECTED_REVISION, ...own.properties }, ['videoId', ...own.required]),
    annotations: annotations(edit),
    write: true,
    call: apply_one(edit.name),
  };
});

export const APPLY_EDITS_TOOL: ToolRecord<EditOperations> = {
  name: 'apply_edits',
  title: 'Apply several edits',
  description: `Apply up to 50 edit operations atomically as one revision (all or nothing). Each operation is an object with "type" set to one of the single-edit tool names (${OPERATION_NAMES.join(', ')}) and that tool's fields, without videoId/expectedRevision. Example: [{"type":"cut_range","startMs":0,"endMs":1200},{"type":"upsert_text","startMs":1200,"endMs":4000,"text":"Welcome"}].`,
  inputSchema: input_schema(
    {
      ...VIDEO_AND_VERSION,
      expectedRevision: EXPECTED_REVISION,
      operations: {
        type: 'array',
        minItems: 1,
        maxItems: MAX_OPERATIONS,
        items: { type: 'object', properties: { type: { type: 'string', enum: OPERATION_NAMES } }, required: ['type'], additionalProperties: true },
        description: 'The operations, applied in order to the result of the one before.',
      },
    },
    ['videoId', 'operations'],
  ),
  annotations: { readOnlyHint: false, destructiveHint: true, idempotentHint: false, openWorldHint: false },
  write: true,
  call: (backend, args) =>
    backend.applyEdits({
      videoId: typeof args.videoId === 'string' ? args.videoId : String(args.videoId ?? ''),
      versionId: version_argument(args.versionId) ?? undefined,
      expectedRevision: args.expectedRevision,
      operations: Array.isArray(args.operations) ? args.operations : [],
    }),
};
