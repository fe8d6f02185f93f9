import type { ActionRunner } from '../../../common/cloud/use_action_runner';
import type { WorkspaceDetail, WorkspaceRights } from './workspace_model';

/** What every tab of a client workspace is drawn from; one runner, so one call at a time on the whole page. */
export interface WorkspaceTabProps {
  readonly workspaceId: string;
  readonly detail: WorkspaceDetail;
  readonly rights: WorkspaceRights;
  readonly runner: ActionRunner;
  /** The clock "expired" and "overdue" are read against. */
  readonly now: number;
}

export const short_date = (at: number) => new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric', year: 'numeric' }).format(at);
export const date_time = (at: number) => new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' }).format(at);
