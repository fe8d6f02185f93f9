// One agent call that edits a recording: the operations run in memory on the target's edit and the
// result is saved as one revision with one snapshot, which undo_last_edit takes back.
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { to_track_form } from '../../edit_model/tracks/track_form';
import type { MediaHost } from '../hosts/cloud_hosts';
import type { LibraryHost } from '../hosts/library_host';
import { open_project_for_agent, type AgentProject } from '../tools/agent_project';
import { target_revision, version_fields } from '../tools/agent_project_target';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { expected_revision } from '../tools/history_operations';
import { check_operations, run_batch, type OperationOutcome } from './edit_batch';
import type { EditContext } from './edit_operation';
import { media_ids_named } from './media_overlay_operations';
import { look_up_overlay_media } from './overlay_media_lookup';

export interface ApplyEditsRequest {
  readonly videoId: unknown;
  readonly versionId?: unknown;
  readonly expectedRevision?: unknown;
  readonly operations: unknown;
}

export interface ApplyEditsReply {
  readonly videoId: string;
  readonly versionId: string;
  readonly versionName: string;
  readonly isDefaultVersion: boolean;
  readonly editRevision: number | null;
  readonly changed: boolean;
  readonly results: readonly OperationOutcome[];
  readonly editedDurationMs: number;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
}

export interface EditOperations {
  applyEdits(request: ApplyEditsRequest): Promise<ApplyEditsReply>;
}

export type EditHosts = Pick<LibraryHost, 'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs' | 'transcript' | 'saveEdits' | 'makeId'>;

export function changed_since_read(current: number, expected: number): string {
  return `The project changed since you read it (now at revision ${current}, you expected ${expected}). Read it again with get_video and retry.`;
}

function current_revision(target: AgentProject): number {
  return target.version?.editRevision ?? target.project.editRevision;
}

function source_aspect(target: AgentProject): Pick<EditContext, 'sourceAspect'> {
  const { width, height } = target.project;
  return width > 0 && height > 0 ? { sourceAspect: width / height } : {};
}

function reply_fields(reply: unknown): Record<string, unknown> {
  return typeof reply === 'object' && reply !== null && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
}

export function edit_operations(library: EditHosts, media: MediaHost | null): EditOperations {
  return {
    applyEdits: async ({ videoId, versionId, expectedRevision, operations }) => {
      const expected = expected_revision(expectedRevision);
      const target = await open_project_for_agent(library, videoId, versionId);
      const revision = current_revision(target);
      if (expected !== null && expected !== revision) throw new Error(changed_since_read(revision, expected));
      // The list's own refusals come before any reading, so a refused call asks nothing of the core or the backend.
      const list = check_operations(operations);
      const transcript = needs_words(list) ? await read_project_transcript(library, target.project, target.durationMs) : { words: null, wordTiming: 'none' as const };
      const context: EditContext = {
        durationMs: target.durationMs,
        hasCameraLayer: target.hasCameraLayer,
        words: transcript.words,
        wordTiming: transcript.wordTiming,
        assetIds: new Set(),
        makeId: (prefix) => library.makeId(prefix),
        ...(await overlay_media(media, list)),
        ...source_aspect(target),
      };
      const result = run_batch({ editState: target.editState, zoomEffects: target.zoomEffects }, list, context);
      const version = target.version?.id ?? null;
      const saved = reply_fields(
        await library.saveEdits({
          id: target.project.id,
          expectedRevision: revision,
          editState: to_track_form(result.edit.editState),
          zoomEffects: result.edit.zoomEffects,
          summary: `MCP: ${result.results.map((entry) => entry.summary).join('; ')}`,
          ...(version !== null ? { versionId: version } : {}),
        }),
      );
      const state = result.edit.editState;
      return {
        videoId: target.project.id,
        ...version_fields(target),
        editRevision: target_revision(saved.project, version),
        changed: saved.changed === true,
        results: result.results,
        editedDurationMs: edit_timeline_map(target.durationMs, state.cuts, state.trim).durationMs,
        editState: state,
        zoomEffects: result.edit.zoomEffects,
      };
    },
  };
}

// The operations that read the transcript's words; a call without them does not ask for it.
const WORD_OPERATIONS = new Set(['delete_transcript_words', 'delete_transcript_phrase', 'restore_transcript_words', 'remove_filler_words', 'shorten_pauses', 'timeline_set_ducking']);

function needs_words(list: readonly Record<string, unknown>[]): boolean {
  return list.some((operation) => WORD_OPERATIONS.has(operation.type as string));
}

async function overlay_media(media: MediaHost | null, list: readonly unknown[]): Promise<Pick<EditContext, 'overlayMedia'>> {
  const found = await look_up_overlay_media(media, media_ids_named(list));
  return found !== undefined ? { overlayMedia: found } : {};
}

