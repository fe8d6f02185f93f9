import { EXPECTED_REVISION, VIDEO_AND_VERSION } from '../catalogue/argument_pieces';
import { input_schema, READ_ONLY, type ToolRecord } from '../catalogue/tool_record';
import type { HistoryOperations } from './history_operations';

/** The history group of the catalogue: list, undo and restore the snapshots taken before agent edits. */
export const HISTORY_TOOLS: readonly ToolRecord<HistoryOperations>[] = [
  {
    name: 'list_edit_history',
    title: 'List edit history',
    description:
      'Snapshots saved before each MCP edit (newest first, last 50), and whether undo_last_edit can run. Editor autosaves are not snapshotted. Each version has its own history.',
    inputSchema: input_schema(VIDEO_AND_VERSION, ['videoId']),
    annotations: READ_ONLY,
    write: false,
    call: (backend, args) => backend.listHistory(args.videoId, args.versionId),
  },
  {
    name: 'undo_last_edit',
    title: 'Undo the last MCP edit',
    description:
      'Revert the most recent MCP edit. Refuses if the video was saved since (for example by someone in the editor), so it never throws away other work; use restore_edit_snapshot then. Can be repeated to walk back.',
    inputSchema: input_schema(VIDEO_AND_VERSION, ['videoId']),
    annotations: { readOnlyHint: false, destructiveHint: true, idempotentHint: false, openWorldHint: false },
    write: true,
    call: (backend, args) => backend.undoLastEdit(args.videoId, args.versionId),
  },
  {
    name: 'restore_edit_snapshot',
    title: 'Restore a snapshot',
    description:
      'Restore the edit state saved in a snapshot from list_edit_history. The current state is snapshotted first, so this can be undone.',
    inputSchema: input_schema(
      {
        ...VIDEO_AND_VERSION,
        expectedRevision: EXPECTED_REVISION,
        snapshotId: { type: 'string', description: 'snapshotId from list_edit_history (of the same version).' },
      },
      ['videoId', 'snapshotId'],
    ),
    annotations: { readOnlyHint: false, destructiveHint: true, idempotentHint: true, openWorldHint: false },
    write: true,
    call: (backend, args) => backend.restoreSnapshot(args.videoId, args.snapshotId, args.expectedRevision, args.versionId),
  },
];
