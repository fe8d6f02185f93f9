import type { ReactNode } from 'react';
import { CloudGate } from '../../common/cloud/cloud_gate';
import { EmptyState } from '../../common/ui/empty_state';
import { PageHeader } from '../../common/ui/page_header';

export interface ListScreenPlaceholderProps {
  readonly screen: string;
  readonly title: string;
  readonly description: string;
  readonly icon: ReactNode;
  /** What the screen holds, said without claiming anything about the user's items. */
  readonly emptyTitle: string;
  readonly body: string;
  /** For a cloud screen: completes "Sign in {reason}." of its gate. */
  readonly cloudReason?: string | undefined;
}

/**
 * The place of a list screen whose content is not part of this build yet: its header and an
 * empty state, behind the cloud gate for a cloud screen.
 */
export function ListScreenPlaceholder({ screen, title, description, icon, emptyTitle, body, cloudReason }: ListScreenPlaceholderProps) {
  const empty = <EmptyState icon={icon} title={emptyTitle} body={body} boxed className="min-h-72" />;
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-screen={screen}>
      <PageHeader title={title} description={description} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto w-full max-w-content px-8 py-8">
          {cloudReason === undefined ? empty : <CloudGate reason={cloudReason}>{empty}</CloudGate>}
        </div>
      </div>
    </div>
  );
}
