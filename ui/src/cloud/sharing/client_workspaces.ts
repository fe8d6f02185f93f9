import { non_empty_text } from '../../common/record_values';

export interface ClientWorkspace {
  readonly id: string;
  readonly name: string;
  readonly owned: boolean;
  readonly archived: boolean;
}

export interface VideoAssignment {
  readonly workspaceId: string | null;
  readonly workspaceName: string;
}

type Fields = Readonly<Record<string, unknown>>;

function records(value: unknown): readonly Fields[] {
  return Array.isArray(value) ? value.filter((entry): entry is Fields => typeof entry === 'object' && entry !== null) : [];
}

/** The workspaces of an `agency:workspaces` answer; entries without an id are left out. */
export function read_client_workspaces(answer: unknown): readonly ClientWorkspace[] {
  return records(answer).flatMap((entry) => {
    const id = non_empty_text(entry._id) ?? non_empty_text(entry.id);
    if (id === null) return [];
    return [{ id, name: non_empty_text(entry.name) ?? 'Untitled workspace', owned: entry.role === 'owner', archived: entry.archived === true }];
  });
}

/** The video's entry of an `agency:libraryAssignments` answer, named after its workspace; null when it is in none. */
export function video_assignment(answer: unknown, videoId: string, workspaces: readonly ClientWorkspace[]): VideoAssignment | null {
  const entry = records(answer).find((assignment) => assignment.videoId === videoId);
  if (entry === undefined) return null;
  const workspaceId = non_empty_text(entry.workspaceId);
  const name = non_empty_text(entry.workspaceName) ?? workspaces.find((workspace) => workspace.id === workspaceId)?.name ?? 'Client workspace';
  return { workspaceId, workspaceName: name };
}

/** The workspaces a video may be added to: the person's own, not archived. */
export function candidate_workspaces(workspaces: readonly ClientWorkspace[]): readonly ClientWorkspace[] {
  return workspaces.filter((workspace) => workspace.owned && !workspace.archived);
}
