import { useState } from 'react';
import { cn } from '../../common/ui/cn';
import { initials } from './tenant_labels';

export interface OrgAvatarProps {
  readonly label: string;
  readonly imageUrl?: string | null | undefined;
  readonly size?: 'sm' | 'md';
  readonly square?: boolean;
}

/** A picture of an organisation or person, or the initials of its label when there is none or it fails to load. */
export function OrgAvatar({ label, imageUrl, size = 'sm', square = false }: OrgAvatarProps) {
  const [failed, setFailed] = useState<string | null>(null);
  const showPicture = imageUrl !== null && imageUrl !== undefined && imageUrl !== '' && failed !== imageUrl;
  return (
    <span
      aria-hidden
      data-avatar={showPicture ? 'picture' : 'initials'}
      className={cn(
        'flex shrink-0 items-center justify-center overflow-hidden bg-primary-soft font-semibold text-primary-soft-fg',
        size === 'sm' ? 'size-6 text-2xs' : 'size-8 text-xs',
        square ? 'rounded-md' : 'rounded-full',
      )}
    >
      {showPicture ? (
        // Without a referrer: the picture's host learns nothing of this window's address.
        <img src={imageUrl} alt="" referrerPolicy="no-referrer" className="size-full object-cover" onError={() => setFailed(imageUrl)} />
      ) : (
        initials(label)
      )}
    </span>
  );
}
