import type { ExternalChange } from '../editor/sop_editor_backend';

/** The "sop-edited" event of the agents' guide commands. */
export interface AgentEdit extends ExternalChange {
  readonly sopId: string;
}

export function read_agent_edit(payload: unknown): AgentEdit | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const value = payload as Record<string, unknown>;
  if (typeof value.sopId !== 'string') return null;
  return {
    sopId: value.sopId,
    deleted: value.deleted === true,
    revision: typeof value.revision === 'number' && Number.isFinite(value.revision) ? value.revision : 0,
    summary: typeof value.summary === 'string' ? value.summary : '',
  };
}
