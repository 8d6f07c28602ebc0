; The setup program's own texts in Greek (the rest come with NSIS).
LangString SectionProgram ${LANG_GREEK} "Tesvo (απαραίτητο)"
LangString SectionProgramText ${LANG_GREEK} "Το πρόγραμμα και η συντόμευσή του στο μενού Έναρξη."
LangString SectionDesktop ${LANG_GREEK} "Συντόμευση στην επιφάνεια εργασίας"
LangString SectionDesktopText ${LANG_GREEK} "Συντόμευση του Tesvo στην επιφάνεια εργασίας κάθε χρήστη."
LangString UninstallKeepsData ${LANG_GREEK} "Το Tesvo θα αφαιρεθεί από αυτόν τον υπολογιστή. Τα δεδομένα σας μένουν στη θέση τους: το αρχείο δεδομένων tesvo.xml (συνήθως στα Έγγραφα\TESVO), το αντίγραφο ασφαλείας του και κάθε αρχείο που φτιάξατε."
LangString ProgramRunning ${LANG_GREEK} "Το Tesvo είναι ανοιχτό. Κλείστε το (αποθηκεύει τα δεδομένα σας καθώς κλείνει) και πατήστε Επανάληψη."
