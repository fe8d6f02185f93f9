import { guide_fingerprint } from '../../common/guide/guide_fingerprint';
import { upload_guide_to_cloud } from '../../common/guide/upload_guide_to_cloud';
import type { GuideHost } from '../hosts/guide_host';
import type { OpenedGuide } from './guide_access';
import { type GuideLink, read_guide_link } from './guide_services';
import { NOT_SIGNED_IN } from './guide_texts';
import { pending_blur_count, pending_blurs, type PendingBlur } from './guide_view';

const CONFLICT =
  'Not uploaded: this guide was changed on Vantorix since the last upload. If the owner wants the version on this computer to replace it, call sop_upload again with replace: true.';
const UNREADABLE_LINK = 'Vantorix did not answer with the uploaded guide. Try again.';

/** The refusal of an upload while Vozur Uriv's suggestions wait: how many, and on which steps. */
export function pending_blur_refusal(blurs: readonly PendingBlur[]): string {
  const count = pending_blur_count(blurs);
  const steps = blurs.map((blur) => `step ${blur.step} (${[...new Set(blur.suggestions.map((s) => s.label))].join(', ')})`).join('; ');
  return (
    `Not uploaded: Vozur Uriv found ${count} possible private ${count === 1 ? 'detail' : 'details'} that ${count === 1 ? 'is' : 'are'} not blurred: ${steps}. ` +
    'The review asks the owner before uploading these; an agent cannot. Blur them with sop_blur, or ask the owner to review them in Vantorix Desktop (SOPs on this computer). Nothing was sent.'
  );
}

/** Refuses a signed-out desktop before anything is asked of the account. */
export async function require_sign_in(host: GuideHost): Promise<void> {
  if (!(await host.signedIn())) throw new Error(NOT_SIGNED_IN);
}

/**
 * Uploads a guide as a private draft on the account: refused before anything is sent while a
 * blur is pending; a copy deleted on the account is made again once; a copy changed there is
 * replaced only with `replace`. Gives the guide's new cloud link.
 */
export async function upload_guide(host: GuideHost, guide: OpenedGuide, replace: boolean): Promise<GuideLink> {
  await require_sign_in(host);
  const blurs = pending_blurs(guide.document);
  if (blurs.length > 0) throw new Error(pending_blur_refusal(blurs));
  const fingerprint = guide_fingerprint(guide.document);
  const outcome = await upload_guide_to_cloud(
    guide.document,
    {
      begin: (title) => host.upload.begin(guide.id, title),
      asset: (assetId) => host.upload.asset(guide.id, assetId),
      save: (document, force) => host.upload.save(guide.id, document, force, fingerprint),
    },
    { force: replace },
  );
  if (outcome.status === 'conflict') throw new Error(CONFLICT);
  if (outcome.status === 'gone') throw new Error(outcome.message);
  const link = read_guide_link(outcome.link);
  if (link === null) throw new Error(UNREADABLE_LINK);
  return link;
}
