import { useBackendQuery } from '../../common/cloud/backend_scope';

/** The badge's text: nothing for no number or 0, "99+" above 99. */
export function reviews_badge_text(count: unknown): string | null {
  if (typeof count !== 'number' || !Number.isFinite(count) || count <= 0) return null;
  return count > 99 ? '99+' : String(Math.floor(count));
}

/** The number of unread review updates, beside the sidebar's reviews item. Inside a backend scope. */
export function ReviewsBadge() {
  const count = useBackendQuery('reviews:badge');
  const text = reviews_badge_text(count);
  if (text === null) return null;
  return (
    <span
      aria-label={`${String(count)} unread review updates`}
      className="ml-auto inline-flex h-5 min-w-5 items-center justify-center rounded-full bg-primary px-1.5 text-2xs font-semibold text-primary-fg"
    >
      {text}
    </span>
  );
}
