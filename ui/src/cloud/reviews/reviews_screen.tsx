import { BellRing, Inbox, Send } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { EmptyState } from '../../common/ui/empty_state';
import { Segmented } from '../../common/ui/segmented';
import { Tabs } from '../../common/ui/tabs';
import { read_review_queue, type ReviewNotification, type ReviewRow, reviews_in, STAGE_FILTERS, type StageFilter, waits_on_me } from './review_queue_model';
import { ReviewRowView } from './review_row';
import { SavedClients } from './saved_clients';

type QueueTab = 'assigned' | 'all' | 'notifications' | 'clients';

const review_path = (id: string) => `/reviews/${encodeURIComponent(id)}`;
const shortDateTime = (at: number) => new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' }).format(at);

function ReviewList({ rows, tab, empty }: { readonly rows: readonly ReviewRow[]; readonly tab: 'assigned' | 'all'; readonly empty: string }) {
  const { openWeb } = useCloud();
  const now = Date.now();
  if (rows.length === 0) return <EmptyState boxed icon={<Inbox />} title={empty} />;
  return (
    <ul aria-label="Reviews" className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
      {rows.map((row) => (
        <ReviewRowView key={row.id} row={row} waitingOnMe={waits_on_me(row, tab)} now={now} onOpen={(id) => openWeb(review_path(id))} />
      ))}
    </ul>
  );
}

function Notifications({ notifications, unread }: { readonly notifications: readonly ReviewNotification[]; readonly unread: number }) {
  const client = useBackendClient();
  const { openWeb } = useCloud();
  const runner = useActionRunner();
  const open = async (notification: ReviewNotification) => {
    if (!notification.read) await runner.run(() => client.mutation('reviews:markRead', { ids: [notification.id] }));
    if (notification.reviewId !== null) openWeb(review_path(notification.reviewId));
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-end">
        <Button size="sm" disabled={unread === 0 || runner.busy} onClick={() => void runner.run(() => client.mutation('reviews:markRead', {}))}>
          Mark all read
        </Button>
      </div>
      {notifications.length === 0 ? (
        <EmptyState boxed icon={<BellRing />} title="No notifications yet." />
      ) : (
        <ul aria-label="Notifications" className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
          {notifications.map((notification) => (
            <li key={notification.id} data-notification={notification.read ? 'read' : 'unread'}>
              <button type="button" onClick={() => void open(notification)} className="flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-surface-hover">
                <span className={cn('mt-1.5 size-2 shrink-0 rounded-full', notification.read ? 'bg-transparent' : 'bg-primary')} aria-label={notification.read ? undefined : 'Unread'} />
                <span className="flex min-w-0 flex-1 flex-col gap-0.5">
                  <span className={cn('truncate text-sm text-fg', !notification.read && 'font-semibold')}>{notification.title}</span>
                  <span className="line-clamp-2 text-xs text-fg-subtle">{notification.body}</span>
                </span>
                {notification.createdAt !== null && <span className="shrink-0 text-xs text-fg-subtle">{shortDateTime(notification.createdAt)}</span>}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Queue() {
  const [tab, setTab] = useState<QueueTab>('assigned');
  const [filter, setFilter] = useState<StageFilter>('open');
  const answer = useBackendQuery('reviews:queue');
  const queue = answer === undefined ? null : read_review_queue(answer);
  const waiting = queue?.assigned.filter((row) => row.waitingOnMe).length ?? 0;
  const tabs = [
    { id: 'assigned' as const, label: 'Assigned to me', badge: waiting > 0 ? waiting : undefined },
    { id: 'all' as const, label: 'All reviews' },
    { id: 'notifications' as const, label: 'Notifications', badge: queue !== null && queue.unread > 0 ? queue.unread : undefined },
    { id: 'clients' as const, label: 'Saved clients' },
  ];
  return (
    <div className="flex flex-col gap-5">
      <div>
        <h2 className="text-lg font-semibold text-fg">Reviews</h2>
        <p className="text-sm text-fg-subtle">What's waiting on you, what's with clients, and the feedback coming back.</p>
      </div>
      <Tabs label="Reviews" tabs={tabs} value={tab} onChange={setTab} />
      {tab === 'clients' ? (
        <SavedClients />
      ) : queue === null ? (
        <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>
      ) : tab === 'assigned' ? (
        <ReviewList rows={queue.assigned} tab="assigned" empty="Nothing is assigned to you. When a teammate asks you to review a video, it shows up here." />
      ) : tab === 'all' ? (
        <>
          <Segmented
            label="Stage"
            wrap
            value={filter}
            onChange={setFilter}
            options={STAGE_FILTERS.map((one) => ({ value: one.key, label: `${one.label} ${reviews_in(one.key, queue.all).length}` }))}
          />
          <ReviewList rows={reviews_in(filter, queue.all)} tab="all" empty="No reviews here yet." />
        </>
      ) : (
        <Notifications notifications={queue.notifications} unread={queue.unread} />
      )}
    </div>
  );
}

/** The review queue: what waits on the user, every review by stage, notifications and the saved clients. */
export function ReviewsScreen() {
  const { openWeb } = useCloud();
  return (
    <CloudPage
      screen="reviews"
      title="Reviews"
      description="Review requests for you and your team, and the clients you send to."
      webPath="/reviews"
      actions={
        <Button onClick={() => openWeb('/reviews/new')}>
          <Send />
          Send for review
        </Button>
      }
    >
      <CloudGates reason="to see and answer review requests" feature={{ key: 'reviews', title: "Reviews aren't turned on for your Vantorix site", body: "Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_REVIEWS)." }} what="your reviews">
        <Queue />
      </CloudGates>
    </CloudPage>
  );
}
