import { version_argument } from '../catalogue/argument_pieces';
import type { LibraryHost } from '../hosts/library_host';
import { read_agent_target, target_revision, version_fields } from './agent_project_target';

/** The edit-history operations of the desktop adapter. */
export interface HistoryOperations {
  listHistory(videoId: unknown, versionId: unknown): Promise<unknown>;
  undoLastEdit(videoId: unknown, versionId: unknown): Promise<unknown>;
  restoreSnapshot(videoId: unknown, snapshotId: unknown, expectedRevision: unknown, versionId: unknown): Promise<unknown>;
}

type History = Pick<LibraryHost, 'getProject' | 'history' | 'undo' | 'restore'>;

function reply_fields(reply: unknown): Record<string, unknown> {
  return typeof reply === 'object' && reply !== null && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
}

/** An expected revision the agent gave, or null for none; anything but a whole number 0 or more is refused. */
export function expected_revision(value: unknown): number | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'number' || !Number.isSafeInteger(value) || value < 0) throw new Error('expectedRevision must be a whole number, 0 or more.');
  return value;
}

export function history_operations(host: History): HistoryOperations {
  const open = async (videoId: unknown, versionId: unknown) => {
    const target = await read_agent_target(host, videoId, versionId);
    return { target, id: target.project.id, version: version_argument(versionId), head: { videoId: target.project.id, ...version_fields(target) } };
  };
  return {
    listHistory: async (videoId, versionId) => {
      const { id, version, head } = await open(videoId, versionId);
      return { ...head, ...reply_fields(await host.history(id, version)) };
    },
    undoLastEdit: async (videoId, versionId) => {
      const { id, version, head } = await open(videoId, versionId);
      const reply = reply_fields(await host.undo(id, version));
      return { ...head, editRevision: target_revision(reply.project, version), undone: reply.undone };
    },
    restoreSnapshot: async (videoId, snapshotId, expectedRevision, versionId) => {
      if (typeof snapshotId !== 'string' || snapshotId === '') throw new Error('snapshotId must be a snapshotId from list_edit_history.');
      const expected = expected_revision(expectedRevision);
      const { id, version, head } = await open(videoId, versionId);
      const reply = reply_fields(await host.restore({ id, snapshotId, expectedRevision: expected, versionId: version }));
      return { ...head, editRevision: target_revision(reply.project, version), changed: reply.changed, restoredRevision: reply.restoredRevision };
    },
  };
}
