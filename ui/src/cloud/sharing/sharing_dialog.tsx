import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import type { SharingDialogProps } from '../../common/cloud/item_sharing';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { backend_error_text } from '../../common/error_text';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Spinner } from '../../common/ui/spinner';
import { app_config } from '../../desktop/app_config';
import { PublicLink } from './public_link';
import { KIND_NAMES, public_link_usable, read_sharing_options, read_sharing_record, type SharingRecord, viewer_is_admin } from './sharing_model';
import { type OptionsState, WhoCanSeeEditor } from './who_can_see';

const WITH_VISIBILITY = 'Choose who in your organization can see it, and whether people outside it can open a public link.';
const LINK_ONLY = 'Turn a public link on or off for people outside your library.';
const PERSONAL_NOTE = 'Your personal library is only you. Move items into an organization to share them with teammates.';

/**
 * Who inside the organisation may see a cloud item, and whether people outside may open it by a
 * public link. Its views load only while it is open; each failing view says so in its place.
 */
export function SharingDialog({ kind, id, open, onClose }: SharingDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent className="w-130" closeLabel="Close" data-sharing-dialog={kind}>
        <DialogHeader>
          <DialogTitle>Share {KIND_NAMES[kind]}</DialogTitle>
          <DialogDescription>{app_config.features.itemVisibility ? WITH_VISIBILITY : LINK_ONLY}</DialogDescription>
        </DialogHeader>
        {open && <SharingBody kind={kind} id={id} />}
      </DialogContent>
    </Dialog>
  );
}

function SharingBody({ kind, id }: Pick<SharingDialogProps, 'kind' | 'id'>) {
  const cloud = useCloud();
  const client = backend_ready(cloud) ? cloud.client : null;
  const visibilityOn = app_config.features.itemVisibility;
  const recordQuery = useOptionalQuery(visibilityOn ? client : null, 'itemSharing:get', { kind, id });
  const record = recordQuery.status === 'answered' ? read_sharing_record(recordQuery.answer) : null;
  const optionsQuery = useOptionalQuery(record?.library === 'org' ? client : null, 'itemSharing:options');
  const options: OptionsState = {
    options: optionsQuery.status === 'answered' ? read_sharing_options(optionsQuery.answer) : null,
    failed: optionsQuery.status === 'failed',
  };
  const admin = viewer_is_admin(options.options);
  if (client === null) {
    return (
      <div className="flex justify-center py-6 text-fg-subtle">
        <Spinner size="lg" label="Connecting to Vantorix" />
      </div>
    );
  }
  return (
    <div className="flex max-h-[70vh] flex-col gap-5 overflow-y-auto">
      {visibilityOn && (
        <section className="flex flex-col gap-3" aria-label="Who can see this" data-who-can-see>
          <h3 className="text-sm font-semibold text-fg">Who can see this</h3>
          {recordQuery.status === 'pending' ? (
            <div className="flex justify-center py-3 text-fg-subtle">
              <Spinner label="Loading who can see this item" />
            </div>
          ) : record === null ? (
            <p role="alert" className="text-sm text-danger">
              {recordQuery.status === 'failed' ? backend_error_text(recordQuery.error, "Couldn't load who can see this item.") : "Couldn't load who can see this item."}
            </p>
          ) : record.library === 'personal' ? (
            <p className="rounded-md bg-surface-sunken px-3 py-2 text-sm text-fg-muted" data-personal-note>
              {PERSONAL_NOTE}
            </p>
          ) : (
            <WhoCanSeeEditor key={record_key(record)} kind={kind} id={id} record={record} options={options} admin={admin} client={client} />
          )}
        </section>
      )}
      <PublicLink kind={kind} id={id} client={client} usable={public_link_usable(visibilityOn, record, admin)} />
    </div>
  );
}

/** A new record from the backend (after a save, or someone else's change) starts the editor afresh. */
function record_key(record: SharingRecord): string {
  return JSON.stringify(record);
}
