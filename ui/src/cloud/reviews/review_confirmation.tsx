import { CheckCircle2, ExternalLink } from 'lucide-react';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { Button } from '../../common/ui/button';
import { confirmation_texts, type SentReview } from './composer_model';
import { CopyLinkButton } from './copy_link_button';

/** What a sent review became: who has it, each client's private link to copy, and the way to the review. */
export function ReviewConfirmation({ sent, onDone }: { readonly sent: SentReview; readonly onDone: () => void }) {
  const { host, openWeb } = useCloud();
  const texts = confirmation_texts(sent);
  return (
    <div className="flex flex-col gap-4" data-review-sent={sent.stage}>
      <div className="flex items-start gap-3">
        <CheckCircle2 className="mt-0.5 size-5 shrink-0 text-success-soft-fg" aria-hidden />
        <div className="flex flex-col gap-1">
          <h3 className="text-base font-semibold text-fg">{texts.heading}</h3>
          <p className="text-sm text-fg-subtle">{texts.text}</p>
        </div>
      </div>
      {sent.links.length > 0 && (
        <ul aria-label="Private review links" className="divide-y divide-line rounded-lg border border-line">
          {sent.links.map((link) => (
            <li key={link.token} className="flex items-center gap-3 px-3 py-2" data-review-link={link.email}>
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-sm font-medium text-fg">{link.name}</span>
                <span className="truncate text-xs text-fg-subtle">{link.email}</span>
              </span>
              <CopyLinkButton text={private_link_address(host, `/review/${encodeURIComponent(link.token)}`)} />
            </li>
          ))}
        </ul>
      )}
      <div className="flex justify-end gap-2">
        <Button onClick={() => openWeb(`/reviews/${encodeURIComponent(sent.reviewId)}`)} disabled={sent.reviewId === ''}>
          <ExternalLink />
          Open review
        </Button>
        <Button variant="primary" onClick={onDone}>
          Done
        </Button>
      </div>
    </div>
  );
}
