// The thread that reads a logs file's text: it gets the text from the gunzipping thread through a
// port and answers the page with runs of whole events, then the file's other members.
import type { InflatedMessage } from './logs_inflater';
import { open_logs_reader, type ReaderMessage } from './logs_reader';

interface WorkerScope {
  onmessage: ((event: MessageEvent<{ readonly port: MessagePort }>) => void) | null;
  postMessage(message: ReaderMessage, transfer: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;
const read = open_logs_reader((message, transfer) => scope.postMessage(message, transfer));
scope.onmessage = ({ data }) => {
  data.port.onmessage = (event: MessageEvent<InflatedMessage>) => read(event.data);
};
